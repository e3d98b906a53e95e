/*
 * Builds the DTMF command exports, maps main-window page indices to help page names, and fills two
 * line-based templates, the order form and the update page, before writing them out. Templates go
 * through one path: LoadTemplate reads and splits the bytes with TemplateLines, a Fill function
 * checks the line count with NeedLines and changes fixed 0-based lines, JoinCrLf puts the lines
 * back together, and WriteOutputFile writes them. Every failure on that path is shown in an error
 * box and ends in nothing, so a caller only has to open a returned path. MakeUpdatePage checks the
 * template before UpdateHost may prompt for the server.
 */
#include "Exports.h"

#include <filesystem>

#include "Host.h"
#include "Report.h"
#include "ShownText.h"
#include "TextMark.h"
#include "misc_functions.h"

namespace varnex {

namespace {

constexpr const char* TextExportTitle = "Varnex v1.1.3 - DTMF Kommandos\r\n";
constexpr const char* TextExportGap = "    ";
constexpr int UpdateHardwareId = 5;
constexpr int UpdateSoftwareId = 1;

// A value for a template line: escaped, in the template's code page.
std::string TemplateValue(std::string_view utf8) {
  // Escaping comes before encoding because escaping afterwards would turn the "&" of each "&#NNN;"
  // reference into "&amp;".
  return EncodeCp1252(EscapeHtml(utf8), Unencodable::CharacterReference);
}

// lastIndex is the highest 0-based line that will be touched, so the line count must be greater
// than it; for example, lastIndex 35 needs 36 lines, and the message reports lastIndex + 1.
bool NeedLines(const std::vector<std::string>& lines, size_t lastIndex, std::string* errorText) {
  if (lines.size() > lastIndex) return true;
  if (errorText)
    *errorText = ShownString(Composed(
        VX_TRANSLATE_NOOP("Host", "Die Vorlage hat %1 Zeilen; gebraucht werden mindestens %2."),
        {Verbatim(std::to_string(lines.size())), Verbatim(std::to_string(lastIndex + 1))}));
  return false;
}

// Every line gets CR LF, the last one too, so a template that ended without a line break gains
// one.
std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

// GetTempDir signals failure with an empty folder and its reason in why; name is appended to the
// folder exactly as it stands.
std::optional<std::string> WriteToTempDir(const char* name, const std::string& bytes) {
  std::string why;
  const std::string folder = GetTempDir(&why);
  if (folder.empty()) {
    MessageBox(
        ShownString(Composed(VX_TRANSLATE_NOOP("Host", "'%1' kann nicht geschrieben werden:\r\n%2"),
                             {Verbatim(name), Composed(why)})),
        ErrorCaption, MsgIcon::Error);
    return std::nullopt;
  }
  return WriteOutputFile(folder + name, bytes);
}

// "Datei '<template>': <what is wrong with it>".
std::string TemplateFault(const std::string& path, const std::string& error) {
  return ShownString(
      Composed(VX_TRANSLATE_NOOP("Host", "Datei '%1': %2"), {Verbatim(path), Composed(error)}));
}

// Reads a template into lines; shows why not and returns nothing when it is missing or
// unreadable.
std::optional<std::vector<std::string>> LoadTemplate(const std::string& templatesDir,
                                                     const char* name) {
  const std::string path = templatesDir + name;
  std::error_code ec;
  // The error_code overload does not throw, so a failed existence check is reported the same way
  // as a missing file.
  if (!std::filesystem::exists(path, ec)) {
    MessageBox(ShownString(Composed(VX_TRANSLATE_NOOP("Host", "Datei '%1' nicht gefunden."),
                                    {Verbatim(path)})),
               ErrorCaption, MsgIcon::Error);
    return std::nullopt;
  }
  std::string bytes, error;
  if (!ReadFileBytes(path, bytes, &error)) {
    MessageBox(ShownString(Composed(
                   VX_TRANSLATE_NOOP("Host", "Datei '%1' kann nicht gelesen werden:\r\n%2"),
                   {Verbatim(path), Composed(error)})),
               ErrorCaption, MsgIcon::Error);
    return std::nullopt;
  }
  // The bytes are split without decoding, so the lines stay in the template's own code page.
  return TemplateLines(bytes);
}

}  // namespace

// Only the character set is checked, not how the characters are arranged; the colon admits a port,
// as in "host:8080".
bool IsHostName(std::string_view host) {
  return !host.empty() && host.find_first_not_of(
                              "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                              "abcdefghijklmnopqrstuvwxyz0123456789.-:") == std::string_view::npos;
}

// Rows are numbered from 1 for HtmlCell, so the first row gets the odd-row colour; each value is
// looked up by its key across all rows rather than read from the row itself.
std::string DtmfCommandsHtml(const std::vector<DtmfCommandRow>& rows) {
  std::vector<std::string> lines = {
      R"(<!DOCTYPE html PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">)",
      "<HTML>",
      "<HEAD><TITLE>Varnex - DTMF Kommandos</TITLE>",
      R"(<meta http-equiv="content-type" content="text/html; charset=ISO-8859-1">)",
      R"(<meta name="author" content="Varnex v1.1.3">)",
      "</HEAD>",
      R"(<BODY><FONT FACE="Arial"><H3>Varnex - DTMF Kommandos</H3></FONT>)",
      R"(<TABLE WIDTH="100%" BORDER=0 CELLPADDING=1 CELLSPACING=0>)"};
  for (size_t r = 1; r <= rows.size(); ++r) {
    const std::string& key = rows[r - 1].key;
    const int row = static_cast<int>(r);
    lines.push_back("<TR>");
    lines.push_back(HtmlCell("left", 1, row, DtmfCellText(key)));
    lines.push_back(HtmlCell("left", 1, row, DtmfCellText(DtmfValueByKey(rows, key))));
    lines.push_back("</TR>");
  }
  lines.push_back("</TABLE>");
  lines.push_back("</BODY></HTML>");
  return HtmlBytes(lines);
}

std::string DtmfCommandsText(const std::vector<DtmfCommandRow>& rows) {
  // The title already ends in CR LF, so the extra CR LF leaves one empty line before the rows.
  std::string text = std::string(TextExportTitle) + "\r\n";
  // Each line is the key, four spaces and the value; characters outside Windows-1252 become '?'
  // here, whereas the HTML export writes character references.
  for (const auto& row : rows)
    text += EncodeCp1252(row.key + TextExportGap + DtmfValueByKey(rows, row.key),
                         Unencodable::QuestionMark) +
            "\r\n";
  return text;
}

std::optional<std::string> ExportDtmfHtml(const std::vector<DtmfCommandRow>& rows) {
  return WriteToTempDir(DtmfHtmlFileName, DtmfCommandsHtml(rows));
}

std::optional<std::string> ExportDtmfText(const std::vector<DtmfCommandRow>& rows) {
  return WriteToTempDir(DtmfTextFileName, DtmfCommandsText(rows));
}

std::string HelpPage(int pageIndex) {
  switch (pageIndex) {
    case 0:
      return "grundeinstellungen.html";
    case 1:
      return "administratoren.html";
    case 2:
      return ComposerHelpPage;
    case 3:
      return OutputsHelpPage;
    default:
      return "index.html";
  }
}

// A CR LF pair counts as one break and a lone CR or LF as one each: "a\r\nb\rc\n" gives "a", "b",
// "c", and "a\n\nb" gives "a", "", "b". A final break adds no empty line, and empty input gives no
// lines.
std::vector<std::string> TemplateLines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(bytes.substr(start));
      break;
    }
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

bool FillOrderForm(std::vector<std::string>& lines, const TDeviceConfig& config,
                   std::string* errorText) {
  // Checking only the highest of the three lines (35, above 33 and 31) is enough, and a short
  // template is left entirely unfilled.
  if (!NeedLines(lines, OrderFormOutput2Line, errorText)) return false;
  const auto append = [&lines](size_t index, const std::string& msn) {
    // The MSN is HTML-escaped and encoded in Windows-1252 before it is appended to the end of the
    // line.
    lines[index] += " VALUE=\"" + TemplateValue(msn) + "\"";
  };
  append(OrderFormDeviceMsnLine, config.Msn());
  append(OrderFormOutput1Line, config.SwitchMsn(0).Msn());
  append(OrderFormOutput2Line, config.SwitchMsn(1).Msn());
  return true;
}

std::string UpdatePageAddress(std::string_view host, int major, int minor) {
  return "http://" + std::string(host) + UpdatePath + "?hid=" + std::to_string(UpdateHardwareId) +
         "&fid0=" + std::to_string(major) + "&fid1=" + std::to_string(minor) +
         "&sid0=" + std::to_string(UpdateSoftwareId) + "&sid1=" + std::to_string(UpdateSoftwareId) +
         "&sid2=" + std::to_string(UpdateSoftwareId);
}

std::optional<std::string> UpdateHost(std::string* errorText) {
  // Clearing it first lets the caller read nothing with an empty errorText as a cancel.
  if (errorText) errorText->clear();
  const auto stored = Settings().ReadString(SettingsScope::Application, UpdateHostSetting);
  std::string host = stored.value_or("");
  // No server is built in: the maker's is not known, and a guessed name may belong to anybody.
  if (host.empty()) {
    const auto entered = Prompter().InputQuery(UpdateHostCaption, UpdateHostPrompt, "");
    // OK on an empty entry means no server, as "Abbrechen" does.
    if (!entered || entered->find_first_not_of(" \t") == std::string::npos) return std::nullopt;
    host = *entered;
    // Only a valid answer is stored, so after an invalid one the setting stays empty and the user
    // is asked again next time.
    if (IsHostName(host)) {
      Settings().WriteString(SettingsScope::Application, UpdateHostSetting, host);
      return host;
    }
  } else if (IsHostName(host)) {
    return host;
  }
  // host here is either the invalid stored setting or the invalid answer, spaces included.
  if (errorText)
    *errorText = ShownString(Composed(
        VX_TRANSLATE_NOOP("Host",
                          "Der Update-Server '%1' (Einstellung %2) ist kein gültiger Rechnername."),
        {Verbatim(host), Verbatim(UpdateHostSetting)}));
  return std::nullopt;
}

bool FillUpdatePage(std::vector<std::string>& lines, std::string_view address,
                    std::string* errorText) {
  if (!NeedLines(lines, UpdateFrameLine, errorText)) return false;
  // The whole line is replaced, not appended to as in the order form.
  lines[UpdateFrameLine] = "src=\"" + std::string(address) + "\"";
  return true;
}

std::optional<std::string> MakeOrderForm(const std::string& templatesDir, const std::string& tmpDir,
                                         const TDeviceConfig& config) {
  auto lines = LoadTemplate(templatesDir, OrderFormTemplate);
  if (!lines) return std::nullopt;
  std::string error;
  // FillOrderForm checks the length itself, so a short template is reported here with its path.
  if (!FillOrderForm(*lines, config, &error)) {
    MessageBox(TemplateFault(templatesDir + OrderFormTemplate, error), ErrorCaption,
               MsgIcon::Error);
    return std::nullopt;
  }
  return WriteOutputFile(tmpDir + OrderFormFileName, JoinCrLf(*lines));
}

std::optional<std::string> MakeUpdatePage(const std::string& templatesDir,
                                          const std::string& tmpDir, int major, int minor) {
  auto lines = LoadTemplate(templatesDir, UpdateTemplate);
  if (!lines) return std::nullopt;
  std::string error;
  // A template too short is told before anybody is asked for the server.
  if (!NeedLines(*lines, UpdateFrameLine, &error)) {
    MessageBox(TemplateFault(templatesDir + UpdateTemplate, error), ErrorCaption, MsgIcon::Error);
    return std::nullopt;
  }
  const auto host = UpdateHost(&error);
  if (!host) {
    if (!error.empty()) MessageBox(error, ErrorCaption, MsgIcon::Error);  // empty: cancelled
    return std::nullopt;
  }
  // The result can be ignored because the line count was checked above.
  FillUpdatePage(*lines, UpdatePageAddress(*host, major, minor));
  return WriteOutputFile(tmpDir + UpdateFileName, JoinCrLf(*lines));
}

}  // namespace varnex
