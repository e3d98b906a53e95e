/*
 * Turns a device record into findings that are each tagged with a level, a rule, a page and a
 * stable field name, carrying both the German text and a translatable form. CheckConfigPage covers
 * the three main-window pages and CheckSwitchMsns covers the output MSNs on page 3. CheckConfig
 * gathers everything in that order without stopping at the first error, and HasErrors decides
 * whether anything blocks.
 */
#include "Plausibility.h"

#include <algorithm>

#include "ShownText.h"
#include "TextMark.h"

namespace varnex {

namespace {

TFinding Error(CheckRule rule, int page, std::string field, TShownText text) {
  // German() is read before text is moved into the finding, so message and text hold the same
  // wording.
  std::string message = text.German();
  return {FindingLevel::Error, rule, page, std::move(field), std::move(message), std::move(text)};
}

TFinding Warning(CheckRule rule, int page, std::string field, TShownText text) {
  std::string message = text.German();
  return {FindingLevel::Warning, rule, page, std::move(field), std::move(message), std::move(text)};
}

}  // namespace

std::vector<TFinding> CheckConfigPage(const TDeviceConfig& config, int page) {
  std::vector<TFinding> found;
  switch (page) {
    case CheckPageBasic:
      if (config.Msn().empty())
        found.push_back(
            Error(CheckRule::MsnMissing, page, "msn",
                  Composed(VX_TRANSLATE_NOOP("Host", "Sie müssen dem Varnex eine MSN zuweisen!"))));
      // The prefix is required only in PBX mode; without it, an empty prefix is fine.
      if (config.PbxMode() && config.PbxPrefix().empty())
        found.push_back(Error(
            CheckRule::PbxPrefixMissing, page, "pbx.prefix",
            Composed(VX_TRANSLATE_NOOP(
                "Host", "Der Nebenstellenbetrieb muss nur zur Amtsholung angegeben werden!"))));
      break;
    case CheckPageAdmins:
      // Letting any caller in requires a DTMF code, which the report shows as "*code#".
      if (config.AnyCallerAllowed() && config.DtmfCode().empty())
        found.push_back(
            Error(CheckRule::DtmfCodeMissing, page, "dtmf_code",
                  Composed(VX_TRANSLATE_NOOP("Host", "Sie haben keinen DTMF Code angegeben!"))));
      // This is only a warning, and only when no administrator is active and any caller is not
      // allowed either.
      if (CountActive(config.Admins()) == 0 && !config.AnyCallerAllowed())
        found.push_back(Warning(
            CheckRule::NoAdministrator, page, "admins",
            Composed(VX_TRANSLATE_NOOP("Host",
                                       "Sie haben weder einen Administrator eingetragen, noch "
                                       "sind beliebige Anrufer zugelassen!\r\nDas Gerät kann "
                                       "somit nicht per Telefon gesteuert werden!"))));
      break;
    case CheckPageInputs:
      for (size_t i = 0; i < cfg::Inputs.size(); ++i) {
        const TConstAlarmInput input = config.Input(i);
        // Inputs with Trigger 0 are skipped, the same inputs the report lists as not configured.
        if (input.Trigger() == 0) continue;
        // Messages count inputs from 1 and field names from 0: input 0 gives "Alarmeingang 1" and
        // "inputs[0]".
        const TShownText number = Verbatim(std::to_string(i + 1));
        const std::string field = "inputs[" + std::to_string(i) + "]";
        if (CountActive(input.CallList()) == 0)
          found.push_back(Warning(
              CheckRule::NoCallListEntry, page, field + ".calls",
              Composed(VX_TRANSLATE_NOOP("Host",
                                         "Alarmeingang %1 wurde eingerichtet, Sie haben jedoch "
                                         "keine Teilnehmer eingetragen,\r\ndie im Alarmfall "
                                         "benachrichtigt werden sollen!"),
                       {number})));
        // A zero first byte is taken to mean that no voice message is set.
        if (input.AlarmText()[0] == 0)
          found.push_back(Warning(
              CheckRule::NoVoiceMessage, page, field + ".message",
              Composed(VX_TRANSLATE_NOOP("Host",
                                         "Alarmeingang %1 wurde eingerichtet, Sie haben jedoch "
                                         "keine Voice-Nachricht definiert,\r\ndie im Alarmfall "
                                         "mitgeteilt werden soll!"),
                       {number})));
      }
      break;
    // Page 3 yields nothing here; its checks are in CheckSwitchMsns.
    default:
      break;
  }
  return found;
}

std::vector<TFinding> CheckSwitchMsns(std::string_view deviceMsn, std::string_view output1,
                                      std::string_view output2) {
  std::vector<TFinding> found;
  const std::string_view outputs[] = {output1, output2};
  for (size_t i = 0; i < std::size(outputs); ++i) {
    // Empty outputs are skipped, so an empty device MSN never produces a match against an empty
    // output.
    if (!outputs[i].empty() && outputs[i] == deviceMsn)
      found.push_back(Error(CheckRule::OutputMsnIsDeviceMsn, CheckPageOutputs,
                            "outputs[" + std::to_string(i) + "].msn",
                            Composed(VX_TRANSLATE_NOOP("Host",
                                                       "MSN muss von der Hauptgeräte-MSN (%1) "
                                                       "verschieden sein!"),
                                     {Verbatim(std::string(deviceMsn))})));
  }
  // When both outputs share a non-empty MSN, the finding goes on outputs[1]; if the device MSN is
  // the same too, three findings result: two from the loop and this one.
  if (!output1.empty() && output1 == output2)
    found.push_back(
        Error(CheckRule::OutputMsnTwice, CheckPageOutputs, "outputs[1].msn",
              Composed(VX_TRANSLATE_NOOP(
                  "Host", "Eine MSN darf nicht zweimal fuer diesen Zweck vergeben sein!"))));
  return found;
}

std::vector<TFinding> CheckConfig(const TDeviceConfig& config) {
  std::vector<TFinding> found;
  // Page 3 is left out of this list; its findings come from CheckSwitchMsns below, using the
  // record's MSNs.
  for (int page : {CheckPageBasic, CheckPageAdmins, CheckPageInputs}) {
    auto more = CheckConfigPage(config, page);
    found.insert(found.end(), more.begin(), more.end());
  }
  auto outputs =
      CheckSwitchMsns(config.Msn(), config.SwitchMsn(0).Msn(), config.SwitchMsn(1).Msn());
  found.insert(found.end(), outputs.begin(), outputs.end());
  return found;
}

bool HasErrors(const std::vector<TFinding>& findings) {
  // Warnings alone give false.
  return std::any_of(findings.begin(), findings.end(),
                     [](const TFinding& f) { return f.level == FindingLevel::Error; });
}

}  // namespace varnex
