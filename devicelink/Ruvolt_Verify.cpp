/*
 * Reads the device's configuration back after a write and compares it with what was sent.
 * VerifyConfiguration collects the outcome lines: a read failure, a match, or a header followed by
 * at most MaxShownDifferences differences. The differences come from the caller's describer or,
 * without one, from ByteDifferences. The lines go to the log, the optional report and
 * config_write.txt in logFolder.
 */
#include <algorithm>

#include "Ruvolt_Support.h"
#include "misc_functions.h"

namespace varnex {

namespace {

// Without a describer: the first differing bytes by offset.
std::vector<std::string> ByteDifferences(const TDeviceConfig& sent, const TDeviceConfig& stored) {
  std::vector<std::string> lines;
  // Walks all ConfigSize bytes and emits one line per differing byte, so the caller's cap decides
  // how many are shown.
  for (size_t i = 0; i < ConfigSize; ++i)
    if (sent.Bytes[i] != stored.Bytes[i])
      lines.push_back("Byte " + std::to_string(i) + ": 0x" + HexByte(sent.Bytes[i]) + " → 0x" +
                      HexByte(stored.Bytes[i]));
  return lines;
}

}  // namespace

TRuvolt::VerifyResult TRuvolt::VerifyConfiguration(const TDeviceConfig& sent, IProgress& progress,
                                                   ILogLines& lines, const std::string& logFolder,
                                                   const DescribeDifferences& describe,
                                                   std::vector<std::string>* report,
                                                   TDeviceConfig* stored) {
  std::vector<std::string> added;
  VerifyResult result = VerifyResult::Equal;
  if (!ReadConfiguration(progress, lines, logFolder)) {
    result = VerifyResult::ReadFailed;
    added.push_back(VerifyReadFailedLine);
  } else if (Config == sent) {
    added.push_back(VerifiedLine);
  } else {
    result = VerifyResult::Differs;
    added.push_back(VerifyDiffersLine);
    const auto differences = describe ? describe(sent, Config) : ByteDifferences(sent, Config);
    // With, say, 12 differences and a limit of 10, ten lines are copied and the tail line reports
    // the remaining 2.
    const size_t shown = std::min(differences.size(), MaxShownDifferences);
    added.insert(added.end(), differences.begin(), differences.begin() + shown);
    if (differences.size() > shown)
      added.push_back(Compose(VX_TRANSLATE_NOOP("Host", "… und %1 weitere"),
                              {std::to_string(differences.size() - shown)}));
  }
  if (stored && result == VerifyResult::Differs) *stored = Config;
  // Config is set to sent after every outcome, read failure included, so the read-back copy
  // survives only through stored, and only when the result is Differs.
  Config = sent;
  for (const auto& line : added) lines.Add(line);
  if (report) *report = added;
  SaveLinesToFile(lines, logFolder + "config_write.txt");
  return result;
}

}  // namespace varnex
