/*
 * Builds the voice flash image and the figures the window shows about it. MeasureSamples and
 * BuildFlashFile both read the A-law files and write each sample's alaw_size into the shared
 * Samples catalogue. RefusalReasons checks the result against the device's limits before anything
 * is written. BuildHeader then fills the global FlashImage header from that catalogue, and the
 * sample bytes are appended in catalogue order. BuildHeader works from alaw_size, so it must run
 * only after BuildFlashFile has set those sizes from the bytes it actually read.
 */
#include "FlashImage.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Host.h"
#include "SoundPlayer.h"
#include "TextMark.h"
#include "VoiceCatalogue.h"
#include "misc_functions.h"

namespace varnex {

// Kept between builds: a refused or failed build leaves the header of the previous image here.
std::array<uint8_t, FlashHeaderBytes> FlashImage{};

namespace {

constexpr const char* ErrorCaption = "Varnex - Error";
// The samples of this category are spoken only in fix messages.
constexpr uint8_t FixMessageCategory = 6;

// Little-endian: 0x1234 is stored as 0x34 then 0x12; bits above 16 are dropped.
void PutU16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// The low word goes first, so 0x00012345 becomes 45 23 01 00.
void PutU32(uint8_t* at, uint32_t value) {
  PutU16(at, value & 0xFFFF);
  PutU16(at + 2, value >> 16);
}

// alawFolder must end with its separator, since the path is joined by plain concatenation.
std::string AlawPath(const std::string& alawFolder, const TAlarm_struct& sample) {
  return alawFolder + sample.filename + AlawExtension;
}

// The sample's A-law file as it exists (a name differing only in letter case counts).
std::string FoundAlawFile(const std::string& alawFolder, const TAlarm_struct& sample) {
  return ExistingFile(AlawPath(alawFolder, sample));
}

// Why the device could not address an image of these samples, for the log (English, as its
// other lines) and for the box (German, as the window); empty when it can.
struct Refusal {
  std::string logged;
  std::string shown;
};
// Collects every reason rather than the first, so the box lists all limits an image breaks at
// once; total is the sum of the bytes actually read.
std::vector<Refusal> RefusalReasons(const std::string& alawFolder, int64_t total) {
  std::vector<Refusal> reasons;
  for (int i = 1; i <= SampleCount; ++i) {
    const TAlarm_struct& s = Samples[static_cast<size_t>(i)];
    // Only samples above the 16-bit length field are reported here; the whole area is checked once
    // below.
    if (s.alaw_size <= MaxSampleBytes) continue;
    const std::string sample = std::to_string(s.id) + " (" + AlawPath(alawFolder, s) + ")";
    const std::string size = std::to_string(s.alaw_size);
    const std::string most = std::to_string(MaxSampleBytes);
    reasons.push_back(
        {"sample " + sample + " has " + size + " bytes, a sample may have " + most + " at most",
         Compose(VX_TRANSLATE_NOOP(
                     "Host", "Sample %1 hat %2 Bytes, ein Sample darf höchstens %3 Bytes haben"),
                 {sample, size, most})});
  }
  // Checks the sum of all sample data against the room after the header.
  if (total > SampleAreaBytes) {
    const std::string taken = std::to_string(total);
    const std::string room = std::to_string(SampleAreaBytes);
    reasons.push_back(
        {"the samples take " + taken + " bytes, the flash holds " + room,
         Compose(VX_TRANSLATE_NOOP("Host", "Die Samples belegen %1 Bytes, der Flash fasst %2"),
                 {taken, room})});
  }
  if (FixMessageBytes > FixMessageAreaBytes ||
      FixMessages.size() != static_cast<size_t>(FixMessageCount)) {
    const std::string taken = std::to_string(FixMessageBytes);
    const std::string room = std::to_string(FixMessageAreaBytes);
    reasons.push_back(
        {"the fix messages take " + taken + " bytes, the flash holds " + room,
         Compose(
             VX_TRANSLATE_NOOP("Host", "Die Fixnachrichten belegen %1 Bytes, der Flash fasst %2"),
             {taken, room})});
  }
  return reasons;
}

// Fills 0xFF except the directory, which starts zeroed so samples the catalogue lacks read as
// offset 0, length 0.
void BuildHeader() {
  FlashImage.fill(0xFF);
  std::fill_n(FlashImage.begin(), SampleDirectoryEntries * SampleEntryBytes, 0);
  PutU16(&FlashImage[FixMessageLengthOffset], FixMessageLength);
  PutU16(&FlashImage[FixMessageCountOffset], FixMessageCount);
  WriteFixMessageTable(FlashImage.data());
  // Offsets count from the first sample byte after the header. With sizes 100, 0 and 50 the
  // entries get offsets 0, 0 and 100.
  uint32_t position = 0;
  for (int i = 1; i <= SampleCount; ++i) {
    const TAlarm_struct& s = Samples[static_cast<size_t>(i)];
    // The entry is chosen by the sample's id, not by its place in the list.
    uint8_t* entry = &FlashImage[s.id * SampleEntryBytes];
    // A negative size counts as empty.
    const auto size = static_cast<uint32_t>(std::max<int32_t>(s.alaw_size, 0));
    // A later sample with the same id takes the entry; the data of both stay in the file.
    PutU32(entry, size ? position : 0);
    // Sizes above 65535 cannot reach here, because RefusalReasons stops such builds first.
    PutU16(entry + 4, size & 0xFFFF);
    position += size;
  }
}

}  // namespace

// programDir needs its trailing separator; the three folders are simply appended to it.
FlashFolders FlashFoldersOf(const std::string& programDir) {
  return {programDir + "tmp/alaw/", programDir + "tmp/wav/", programDir + "tmp/flash/"};
}

std::string SampleStatus(const TAlarm_struct& sample) {
  return sample.alaw_size > 0 ? "OK" : "";
}

// A sample counts as used when its in_fix_message is non-zero.
std::vector<std::string> UnusedFixMessageSamples() {
  std::vector<std::string> lines;
  for (int i = 1; i <= SampleCount; ++i) {
    const TAlarm_struct& s = Samples[static_cast<size_t>(i)];
    if (s.category == FixMessageCategory && s.in_fix_message == 0)
      lines.push_back(Compose(VX_TRANSLATE_NOOP("Host",
                                                "WARNING: sample %1 ist definiert in "
                                                "Kategorie Fixnachrichten, wird aber "
                                                "nicht verwendet!"),
                              {std::to_string(s.id)}));
  }
  return lines;
}

// Stores the sizes in the catalogue and returns one status per sample, so the list of statuses
// lines up with the grid rows.
SampleMeasure MeasureSamples(const std::string& alawFolder) {
  SampleMeasure result;
  for (int i = 1; i <= SampleCount; ++i) {
    TAlarm_struct& s = Samples[static_cast<size_t>(i)];
    const std::string found = FoundAlawFile(alawFolder, s);
    std::error_code ec;
    // file_size is only asked when a file was found; its failure is reported through ec, not
    // thrown.
    const uintmax_t size = found.empty() ? 0 : std::filesystem::file_size(found, ec);
    // Missing and unreadable files are treated alike: size 0, an empty status and a warning line.
    if (found.empty() || ec) {
      s.alaw_size = 0;
      result.statuses.emplace_back();
      result.warnings.push_back("WARNING: " + AlawPath(alawFolder, s) +
                                " not found, file skipped !");
      continue;
    }
    // Clamped so that a huge file cannot overflow the 32-bit field; such a size is then refused at
    // build time.
    s.alaw_size = static_cast<int32_t>(std::min<uintmax_t>(size, INT32_MAX));
    result.total += s.alaw_size;
    result.statuses.push_back(SampleStatus(s));
  }
  return result;
}

// Example: 3 of 8 is 37.5 %, quotient 37, twiceRest 8 equals total, 37 is odd, so 38 is returned.
// For 1 of 8 (12.5 %) it stays 12.
int64_t PercentHalfEven(int64_t x, int64_t total) {
  const int64_t scaled = x * 100;
  int64_t quotient = scaled / total;
  const int64_t twiceRest = (scaled % total) * 2;
  // twiceRest compared with total decides whether the rest is above, below or exactly half a unit.
  if (twiceRest > total || (twiceRest == total && quotient % 2 == 1)) ++quotient;
  return quotient;
}

std::array<std::string, 2> CapacityReport(int64_t sampleBytes) {
  return {
      Compose(
          VX_TRANSLATE_NOOP("Host", "Info: %1 A-ALaw Samples verbrauchen %2 bytes von %3 (%4%)"),
          {std::to_string(SampleCount), std::to_string(sampleBytes),
           std::to_string(SampleAreaBytes),
           std::to_string(PercentHalfEven(sampleBytes, SampleAreaBytes))}),
      Compose(VX_TRANSLATE_NOOP(
                  "Host", "Info: %1 Fixnachrichten (Laenge: %2) verbrauchen %3 bytes von %4 (%5%)"),
              {std::to_string(FixMessageCount), std::to_string(FixMessageLength),
               std::to_string(FixMessageBytes), std::to_string(FixMessageAreaBytes),
               std::to_string(PercentHalfEven(FixMessageBytes, FixMessageAreaBytes))})};
}

// Only the record area is touched; the two header words before it are written by BuildHeader.
void WriteFixMessageTable(uint8_t* image) {
  std::fill(image + FixMessageRecordsOffset, image + FixMessageTableEnd, 0xFF);
  // Each record is a 16-bit id followed by the text, zero-padded. With a length of 30, a record
  // takes 32 bytes.
  const size_t recordBytes = FixMessageLength + 2u;
  size_t offset = FixMessageRecordsOffset;
  for (const TFixNachricht& message : FixMessages) {
    // The catalogue keeps the records inside the area; a table that would leave it is refused
    // before any image is written.
    if (offset + recordBytes > FixMessageTableEnd) break;
    PutU16(image + offset, message.fixnachricht_id);
    std::fill_n(image + offset + 2, FixMessageLength, 0);
    std::copy_n(message.nachricht.begin(),
                std::min<size_t>(message.nachricht.size(), FixMessageLength), image + offset + 2);
    offset += recordBytes;
  }
}

// The sizes it stores stay in Samples even when the build is refused or the write fails.
FlashBuildResult BuildFlashFile(const std::string& alawFolder, const std::string& flashPath,
                                ILogLines& log) {
  FlashBuildResult result;
  log.Add("Creating " + flashPath + " ...");

  // The files as they are now decide both the directory and the data.
  std::vector<std::string> data(static_cast<size_t>(SampleCount));
  // A missing file leaves its bytes empty without a warning. Only a read failure of an existing
  // file is logged here.
  for (int i = 1; i <= SampleCount; ++i) {
    TAlarm_struct& s = Samples[static_cast<size_t>(i)];
    std::string& bytes = data[static_cast<size_t>(i - 1)];
    const std::string found = FoundAlawFile(alawFolder, s);
    std::string error;
    if (!found.empty() && !ReadFileBytes(found, bytes, &error)) {
      bytes.clear();
      log.Add("WARNING: " + error + ", file skipped !");
    }
    // Setting alaw_size from the bytes read keeps the directory in step with what is appended,
    // even when a file changed after MeasureSamples ran.
    s.alaw_size = static_cast<int32_t>(std::min<size_t>(bytes.size(), INT32_MAX));
    result.sampleBytes += static_cast<int64_t>(bytes.size());
  }

  const std::vector<Refusal> reasons = RefusalReasons(alawFolder, result.sampleBytes);
  // Refusing returns before BuildHeader, so FlashImage still holds the previous header.
  if (!reasons.empty()) {
    std::string text = Compose(
        VX_TRANSLATE_NOOP(
            "Host", "%1 wurde nicht erstellt, der Varnex könnte das Abbild nicht adressieren:"),
        {flashPath});
    for (const Refusal& reason : reasons) {
      log.Add("ERROR: " + reason.logged + " !");
      text += "\n" + Compose("- %1", {reason.shown});
    }
    log.Add("ERROR: " + flashPath + " not created !");
    MessageBox(text, ErrorCaption, MsgIcon::Error);
    result.outcome = FlashBuildOutcome::Refused;
    return result;
  }

  BuildHeader();
  // The file starts with the whole header, followed by every sample's bytes in catalogue order,
  // matching the offsets BuildHeader summed.
  std::string file(reinterpret_cast<const char*>(FlashImage.data()), FlashImage.size());
  file.reserve(FlashImage.size() + static_cast<size_t>(result.sampleBytes));
  for (const std::string& bytes : data) file += bytes;

  std::string error;
  // On failure the outcome stays NotWritten, while sampleBytes is still reported.
  if (!WriteFileAtomic(flashPath, file, &error)) {
    MessageBox(Compose(VX_TRANSLATE_NOOP("Host", "Could not create %1!"), {flashPath}),
               ErrorCaption, MsgIcon::Error);
    log.Add("ERROR: resetting " + flashPath + " failed !");
    log.Add("ERROR: " + error);
    return result;
  }
  result.outcome = FlashBuildOutcome::Created;
  result.fileBytes = static_cast<int64_t>(file.size());
  // kB is rounded down: 1,048,575 bytes are logged as 1023 kB.
  log.Add(flashPath + " created (" + std::to_string(file.size() / 1024) + " kB)");
  return result;
}

}  // namespace varnex
