// varnexctl show FILE [--json]: a configuration file as readable text, or as one JSON object of
// the field names that get and set know.
#include <cstdio>
#include <string>

#include "Cli.h"
#include "ConfigFields.h"
#include "SafeText.h"

namespace varnex::cli {

namespace {

// Pads to a width in characters (UTF-8 continuation bytes take no column).
std::string Pad(const std::string& text, size_t width) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "Öffner" is 7 bytes but
  // 6 columns. Text wider than the width is not cut.
  size_t columns = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++columns;
  return text + std::string(width > columns ? width - columns : 0, ' ');
}

void Field(const char* name, const std::string& value) {
  // The label is padded to 18 columns, and the value goes through Printable.
  std::printf("%s: %s\n", Pad(name, 18).c_str(), Printable(value).c_str());
}

std::string Named(uint8_t value, std::initializer_list<const char*> names) {
  std::string text = std::to_string(value);
  // Adds the name only when the value indexes the list. Trigger 1 gives "1 (Öffner)", while 7 with
  // three names gives just "7".
  if (value < names.size()) text += std::string(" (") + names.begin()[value] + ")";
  return text;
}

// Reserved bytes: "all zero", or how many are not.
std::string ReservedText(const uint8_t* bytes, size_t count) {
  // Counts the non-zero bytes, for example "2 of 254 bytes not zero".
  size_t set = 0;
  for (size_t i = 0; i < count; ++i)
    if (bytes[i]) ++set;
  return set ? std::to_string(set) + " of " + std::to_string(count) + " bytes not zero"
             : "all zero";
}

void PhoneTable(const char* title, const uint8_t* list) {
  std::printf("\n%s (active: %d of %zu)\n", title, CountActive(list), cfg::ListEntries);
  bool any = false;
  // An all-zero entry is skipped. The header is printed before the first entry shown, and the
  // number k+1 is the list position, so gaps show skipped entries.
  for (size_t k = 0; k < cfg::ListEntries; ++k) {
    const TConstPhoneEntry entry(list + k * phone_entry::Size);
    bool empty = true;
    for (size_t i = 0; i < phone_entry::Size; ++i) empty = empty && entry.Data()[i] == 0;
    if (empty) continue;
    if (!any)
      std::printf("  %-3s%s%s%s%s%s\n", "#", Pad("Name", 32).c_str(), Pad("Country", 9).c_str(),
                  Pad("Area", 8).c_str(), Pad("Subscriber", 17).c_str(), "Active");
    any = true;
    const auto phone = entry.Phone();
    std::printf("  %-3zu%s%s%s%s%d%s\n", k + 1, Pad(Printable(entry.Name()), 32).c_str(),
                Pad(Printable(phone.Country()), 9).c_str(), Pad(Printable(phone.Area()), 8).c_str(),
                Pad(Printable(phone.Subscriber()), 17).c_str(), entry.Active() ? 1 : 0,
                entry.Used() ? "" : "  (no name: free entry)");
  }
  if (!any) std::printf("  (none)\n");
}

std::string AlarmText(const uint8_t* codes) {
  std::string text;
  // The codes end at the first zero byte or after AlarmTextSize bytes. For example, {12, 7, 0, …}
  // gives "12 7".
  for (size_t i = 0; i < alarm_input::AlarmTextSize && codes[i]; ++i)
    text += (text.empty() ? "" : " ") + std::to_string(codes[i]);
  return text.empty() ? "(empty)" : text;
}

void Show(const TDeviceConfig& c) {
  Field("Msn", c.Msn());
  Field("CountryCode", c.CountryCode());
  Field("IntlPrefix", c.IntlPrefix());
  Field("NationalPrefix", c.NationalPrefix());
  Field("PbxPrefix", c.PbxPrefix());
  Field("PbxMode", std::to_string(c.PbxMode()));
  Field("FreeLinesOnAlarm", std::to_string(c.FreeLinesOnAlarm()));
  Field("PowerFailNotify", std::to_string(c.PowerFailNotify()));
  Field("RingTime", std::to_string(c.RingTime()) + " s");
  Field("AnyCallerAllowed", std::to_string(c.AnyCallerAllowed()));
  Field("DtmfCode", c.DtmfCode());
  PhoneTable("Admins", c.Admins());
  for (size_t i = 0; i < cfg::Inputs.size(); ++i) {
    const auto input = c.Input(i);
    std::printf("\nInputs[%zu]\n", i);
    Field("  Trigger", Named(input.Trigger(), {"nie", "Öffner", "Schliesser"}));
    Field("  AlarmDelay", std::to_string(input.AlarmDelay()) + " s");
    Field("  RunToEnd", std::to_string(input.RunToEnd()));
    Field("  Passes", std::to_string(input.Passes()));
    Field("  AlarmText", AlarmText(input.AlarmText()));
    Field("  InputSwitches",
          Named(c.InputSwitch(i).Outputs(), {"keinen", "Ausgang1", "Ausgang2", "Ausgang1+2"}));
    PhoneTable(("  CallList of input " + std::to_string(i + 1)).c_str(), input.CallList());
  }
  for (size_t i = 0; i < cfg::SwitchMsns.size(); ++i) {
    const auto msn = c.SwitchMsn(i);
    std::printf("\nSwitchMsns[%zu]\n", i);
    Field("  Msn", msn.Msn());
    Field("  Action", Named(msn.Action(), {"nothing", "toggle", "set state", "pulse"}));
    Field("  Param", std::to_string(msn.Param()));
  }
  std::printf("\n");
  // Each label is paired with its ByteRange into the raw record, and only its count of non-zero
  // bytes is shown.
  const std::pair<const char*, ByteRange> reserved[] = {
      {"Reserved 33-286", cfg::ReservedAfterRingTime},
      {"Reserved 909-1164", cfg::ReservedAfterDtmfCode},
      {"Reserved 2473-2708", cfg::ReservedAfterSwitches},
      {"Reserved 2745-3000", cfg::ReservedTail}};
  for (const auto& [name, range] : reserved)
    Field(name, ReservedText(c.Data() + range.Offset, range.Size));
  // Each switch's reserved range is taken relative to that switch's own data.
  for (size_t i = 0; i < cfg::InputSwitches.size(); ++i)
    Field(("InputSwitches[" + std::to_string(i) + "] reserved").c_str(),
          ReservedText(c.InputSwitch(i).Data() + alarm_switch::Reserved.Offset,
                       alarm_switch::Reserved.Size));
}

// Takes exactly one operand, where "-" means standard input. --json prints the whole record as one
// JSON object indented by 2.
int RunShow(CliContext& ctx) {
  const auto args = ParseCommandArgs(ctx, {"--json"});
  if (!args) return ExitUsage;
  if (args->operands.size() != 1) return UsageError(ctx, "show", "takes one configuration file");
  const std::string& file = args->operands[0];
  TDeviceConfig config;
  if (!LoadConfigArg(ctx, file, config)) return ExitUsage;
  if (args->Has("--json")) {
    LoadCatalogueQuietly();  // as set does: the same voice messages need their raw bytes
    std::printf("%s\n", ConfigToJson(config).Write(2).c_str());
    return ExitOk;
  }
  std::printf("Configuration %s\n\n",
              file == "-" ? "from standard input" : Printable(file).c_str());
  Show(config);
  return ExitOk;
}

const RegisterCommand reg({"show", "FILE|- [--json]", "print a configuration file as text or JSON",
                           RunShow});

}  // namespace

}  // namespace varnex::cli
