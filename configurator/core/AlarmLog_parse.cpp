/*
 * Turns the device's 32-byte alarm log records into text: a timestamp, the alarm-input or
 * incoming-call wording, the caller's number read from its Windows-1252 field, and any DTMF code.
 * DecodeLogRecords builds one English line per record for the list. DescribeLogRecord fills the
 * viewer's detail fields and looks DTMF codes up in the DtmfFunctions table. SaveAlarmLogLines
 * writes such lines to a file, and DemonstrationLogRecords supplies fixed sample records for the
 * viewer. The last two functions only show messages.
 */
#include "AlarmLog_parse.h"

#include <algorithm>
#include <cstring>

#include "Cp1252.h"
#include "Host.h"
#include "Report.h"
#include "ShownText.h"
#include "TextMark.h"
#include "misc_functions.h"

namespace varnex {

namespace {

// Index of the German column in each DtmfFunctions entry's texts.
constexpr int German = 0;
constexpr int DemonstrationYear = 3;
constexpr const char* DemonstrationNumbers[] = {"0301234567", "040987654"};

// True when either alarm-input bit is set, whatever the other bits: kind 5 (input 2 plus
// Connected) counts, kind 8 (Incoming) does not.
bool IsAlarmCall(uint8_t kind) {
  return (kind & (log_kind::AlarmInput1 | log_kind::AlarmInput2)) != 0;
}

// The alarm input a call was made for; "1+2" should a record name both.
std::string InputNumber(uint8_t kind) {
  // Only reached for alarm calls, so at least one bit is set: 0x02 alone gives "1", 0x04 alone
  // gives "2".
  const bool first = kind & log_kind::AlarmInput1;
  const bool second = kind & log_kind::AlarmInput2;
  return first && second ? "1+2" : first ? "1" : "2";
}

// The quoted number, or the list entry when the number field is empty.
std::string Who(const TAlarmLogRecord& record) {
  // A record with an empty number field is named by its list entry, e.g. user_no 3 gives
  // "user_no=3".
  const std::string number = LogNumber(record);
  return number.empty() ? "user_no=" + std::to_string(record.user_no) : "'" + number + "'";
}

}  // namespace

// Codes ascend and each appears once, so DtmfFunctionText's first match is the only one. Codes
// absent here, such as 1, get no text.
const std::array<TDtmfFuntion, 27> DtmfFunctions = {{
    {0, {}},
    {10, {VX_TRANSLATE_NOOP("Host", "Ausgang 1 aus (oeffnet)"), "control output 1 opens"}},
    {11, {VX_TRANSLATE_NOOP("Host", "Ausgang 1 ein (schliesst)"), "control output 1 closes"}},
    {12, {VX_TRANSLATE_NOOP("Host", "Ausgang 1 wechselt"), "control output 1 toggles"}},
    {13,
     {VX_TRANSLATE_NOOP("Host", "Ausgang 1 schaltet Impuls 1"),
      "control output 1 gives impulse type-1"}},
    {14,
     {VX_TRANSLATE_NOOP("Host", "Ausgang 1 schaltet Impuls 2"),
      "control output 1 gives impulse type-2"}},
    {15,
     {VX_TRANSLATE_NOOP("Host", "Ausgang 1 schaltet Impuls 3"),
      "control output 1 gives impulse type-3"}},
    {16,
     {VX_TRANSLATE_NOOP("Host", "Ausgang 1 schaltet Impuls 4"),
      "control output 1 gives impulse type-4"}},
    {19,
     {VX_TRANSLATE_NOOP("Host", "Status von Ausgang 1 wird abgefragt"),
      "state of control output 1 is queried"}},
    {20, {VX_TRANSLATE_NOOP("Host", "Ausgang 2 aus (oeffnet)"), "control output 2 opens"}},
    {21, {VX_TRANSLATE_NOOP("Host", "Ausgang 2 ein (schliesst)"), "control output 2 closes"}},
    {22, {VX_TRANSLATE_NOOP("Host", "Ausgang 2 wechselt"), "control output 2 toggles"}},
    {23,
     {VX_TRANSLATE_NOOP("Host", "Ausgang 2 schaltet Impuls 1"),
      "control output 2 gives impulse type-1"}},
    {24,
     {VX_TRANSLATE_NOOP("Host", "Ausgang 2 schaltet Impuls 2"),
      "control output 2 gives impulse type-2"}},
    {25,
     {VX_TRANSLATE_NOOP("Host", "Ausgang 2 schaltet Impuls 3"),
      "control output 2 gives impulse type-3"}},
    {26,
     {VX_TRANSLATE_NOOP("Host", "Ausgang 2 schaltet Impuls 4"),
      "control output 2 gives impulse type-4"}},
    {29,
     {VX_TRANSLATE_NOOP("Host", "Status von Ausgang 2 wird abgefragt"),
      "state of control output 2 is queried"}},
    {80, {VX_TRANSLATE_NOOP("Host", "Gerät wird komplett abgeschaltet"), "device gets disabled"}},
    {90,
     {VX_TRANSLATE_NOOP("Host", "alle Alarmeingänge werden abgeschaltet"),
      "all alarm signalling inputs get disabled"}},
    {91,
     {VX_TRANSLATE_NOOP("Host", "Alarmeingang 1 wird abgeschaltet"),
      "all alarm signalling input 1 get disabled"}},
    {92,
     {VX_TRANSLATE_NOOP("Host", "Alarmeingang 2 wird abgeschaltet"),
      "all alarm signalling input 2 get disabled"}},
    {93,
     {VX_TRANSLATE_NOOP("Host", "alle Alarmeingänge werden eingeschaltet"),
      "all alarm signalling inputs get enabled"}},
    {94,
     {VX_TRANSLATE_NOOP("Host", "Alarmeingang 1 wird eingeschaltet"),
      "alarm signalling input 1 get enabled"}},
    {95,
     {VX_TRANSLATE_NOOP("Host", "Alarmeingang 2 wird eingeschaltet"),
      "alarm signalling input 2 get enabled"}},
    {96,
     {VX_TRANSLATE_NOOP("Host", "Status Alarm 1 wird abgefragt"),
      "state of alarm signalling input 1 is queried"}},
    {97,
     {VX_TRANSLATE_NOOP("Host", "Status Alarm 2 wird abgefragt"),
      "state of alarm signalling input 2 is queried"}},
    {99, {VX_TRANSLATE_NOOP("Host", "Alarmabschaltung bei Alarmierung"), "alarm call acknoledged"}},
}};

std::string FormatLogTime(const TAlarmLogRecord& r) {
  // Each field is printed as stored and padded by TwoDigits. The year byte is added to 2000, so it
  // always prints with four digits for any byte value.
  return TwoDigits(r.day) + "." + TwoDigits(r.month) + "." + std::to_string(2000 + r.year) + " - " +
         TwoDigits(r.hour) + ":" + TwoDigits(r.minute) + ":" + TwoDigits(r.second);
}

bool IsKnownLogKind(uint8_t kind) {
  // Only exact values match: kind 7 (both inputs plus Connected) uses only known bits, yet it is
  // not listed here.
  constexpr uint8_t Known[] = {2, 3, 4, 5, 8, 16, 32};
  return std::find(std::begin(Known), std::end(Known), kind) != std::end(Known);
}

std::string DtmfFunctionText(uint8_t code, int language) {
  // Languages outside 0–3 give an empty text rather than indexing past the four columns.
  if (language < 0 || language >= 4) return {};
  for (const auto& f : DtmfFunctions)
    if (f.code == code) return std::string(f.texts[static_cast<size_t>(language)]);
  return {};
}

std::string LogNumber(const TAlarmLogRecord& record) {
  const auto* begin = reinterpret_cast<const char*>(record.number.data());
  // strnlen stops at the first NUL but never reads past the 23 bytes, so a field with no NUL is
  // taken whole.
  return Cp1252ToUtf8(std::string_view(begin, strnlen(begin, record.number.size())));
}

TAlarmLogRecord LogRecordFromBytes(const uint8_t* bytes, size_t count) {
  TAlarmLogRecord record;
  // Copies at most 32 bytes straight into the struct. Its members are all single bytes and the
  // static_assert pins its size, so the bytes land field by field in declared order. A short count
  // leaves the remaining fields at their zero defaults.
  std::memcpy(&record, bytes, std::min(count, sizeof record));
  return record;
}

void DecodeLogRecords(const TAlarmLogRecord* records, size_t count,
                      std::vector<std::string>& lines) {
  lines.clear();
  for (size_t i = 0; i < count; ++i) {
    const TAlarmLogRecord& r = records[i];
    // Every line starts with the time, even when the kind matches neither branch below; such a
    // record gives "time : " alone.
    std::string head = FormatLogTime(r) + " : ";
    std::string tail;
    if (IsAlarmCall(r.kind)) {
      head += "alarm signalling input " + InputNumber(r.kind) + ": ";
      tail = "call " + Who(r) + ", ";
      // A clear Connected bit means the call was not answered. A DTMF byte of exactly
      // LogAlarmTerminatedByDtmf marks the alarm as ended by code; any other DTMF value is ignored
      // for alarm calls.
      if (!(r.kind & log_kind::Connected))
        tail += "connection failed";
      else if (r.dtmf == LogAlarmTerminatedByDtmf)
        tail += "connection established, alarm terminated by DTMF code";
      else
        tail += "connection established";
    }
    // Checked after the alarm branch, so a record with both an alarm bit and Incoming keeps the
    // alarm head but gets the incoming-call tail. Kind 8 with dtmf 20 gives "incoming call from …,
    // DTMF-Code *20# passed".
    if (r.kind & log_kind::Incoming) {
      tail = "incoming call from " + Who(r) + ", ";
      tail += r.dtmf != 0 ? "DTMF-Code *" + std::to_string(r.dtmf) + "# passed"
                          : "no valid DTMF-Code detected";
    }
    lines.push_back(head + tail);
  }
}

LogRecordDetails DescribeLogRecord(const TAlarmLogRecord& r) {
  LogRecordDetails d;
  d.date = FormatLogTime(r);
  const std::string number = LogNumber(r);
  d.number = number.empty() ? "user_no=" + std::to_string(r.user_no) : number;
  // Unknown kinds leave arrow, hint and purpose at their defaults. So do known kinds such as 16 or
  // 32, which set neither an alarm bit nor Incoming.
  if (IsKnownLogKind(r.kind)) {
    if (IsAlarmCall(r.kind)) {
      const bool connected = r.kind & log_kind::Connected;
      d.arrow = "-->";
      d.arrowColour = connected ? ArrowGreen : ArrowRed;
      d.arrowHint = connected ? VX_TRANSLATE_NOOP("Host", "ausgehender Ruf angenommen")
                              : VX_TRANSLATE_NOOP("Host", "ausgehender Ruf nicht angenommen");
      d.purposeText = Composed(VX_TRANSLATE_NOOP("Host", "Alarmbenachrichtung Alarmeingang %1"),
                               {Verbatim(InputNumber(r.kind))});
    } else if (r.kind & log_kind::Incoming) {
      d.arrow = "<--";
      d.arrowColour = ArrowYellow;
      d.arrowHint = VX_TRANSLATE_NOOP("Host", "eingehender Ruf angenommen");
      d.purposeText = Composed(VX_TRANSLATE_NOOP("Host", "administrativer Anruf"));
    }
  }
  // The German field is derived from purposeText here, so the two always agree.
  d.purpose = d.purposeText.German();
  // The DTMF code is shown for any record kind. Its hint comes from the German column and stays
  // empty for codes not in the table, such as the 1 an alarm call stores when it was ended by
  // DTMF.
  if (r.dtmf != 0) {
    d.dtmf = "*" + std::to_string(r.dtmf) + "#";
    d.dtmfHint = DtmfFunctionText(r.dtmf, German);
  }
  return d;
}

bool SaveAlarmLogLines(const std::vector<std::string>& lines, const std::string& path,
                       std::string* errorText) {
  std::string bytes;
  // Every line, the last included, ends in CR LF; characters Windows-1252 cannot hold become
  // question marks.
  for (const auto& line : lines) bytes += EncodeCp1252(line, Unencodable::QuestionMark) + "\r\n";
  return WriteFileAtomic(path, bytes, errorText);
}

std::vector<TAlarmLogRecord> DemonstrationLogRecords() {
  struct Row {
    uint8_t day, kind, user_no, dtmf;
  };
  // Each row gives day, kind, user_no and DTMF byte. Kinds 5, 4, 5 and 8 give a connected alarm
  // call on input 2, a failed one, a connected one carrying code 99, and an incoming call passing
  // code 20.
  constexpr Row Rows[] = {{10, 5, 3, 0}, {11, 4, 0, 0}, {12, 5, 3, 99}, {13, 8, 3, 20}};
  std::vector<TAlarmLogRecord> records;
  for (const Row& row : Rows) {
    TAlarmLogRecord r;
    r.day = row.day;
    r.month = 7;
    r.year = DemonstrationYear;
    r.hour = 12;
    r.minute = 31;
    r.second = 4;
    r.kind = row.kind;
    r.user_no = row.user_no;
    r.dtmf = row.dtmf;
    // The first record gets the first sample number and every later one the second. Both strings
    // are shorter than the field, and number{} has already zeroed the rest, so each stays
    // NUL-terminated.
    const char* number = DemonstrationNumbers[records.empty() ? 0 : 1];
    std::memcpy(r.number.data(), number, std::strlen(number));
    records.push_back(r);
  }
  return records;
}

void ShowAlarmLogNotice() {
  MessageBox(VX_TRANSLATE_NOOP(
                 "Host", "Die Logfunktion wird in späteren Firmware Versionen verfügbar sein."),
             "Varnex", MsgIcon::Information);
}

void AskClearAlarmLog() {
  // The success message appears only when the user answers Yes; No shows nothing more.
  if (MessageBox(
          VX_TRANSLATE_NOOP(
              "Host", "Sollen alle vorhandenen Log-Einträge im Varnex wirklich gelöscht werden?"),
          "Varnex", MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes)
    MessageBox(VX_TRANSLATE_NOOP("Host", "Logbuch Einträge wurden erfolgreich gelöscht!"),
               "Varnex - Information", MsgIcon::Information);
}

}  // namespace varnex
