// varnexctl provision --template T.vnx --csv sites.csv: one box per row of a table, each record
// built from the template and the row's fields. Every row is built and checked before the first
// box is touched; then each box is written, verified and recorded in the history by a child
// `varnexctl write` of its own, all in parallel (MultiPort.h). With --wait the rows go, in order,
// to the adapters plugged in while it waits.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "AdapterWatch.h"
#include "Checks.h"
#include "Cli.h"
#include "CliHistory.h"
#include "ComPort.h"
#include "ConfigFields.h"
#include "Csv.h"
#include "Json.h"
#include "MultiPort.h"
#include "misc_functions.h"

namespace varnex::cli {

namespace {

// Exit status when warnings are not accepted, or when waiting for adapters is cancelled. BuildRows
// ranks it below both ExitUsage and ExitFailed.
constexpr int ExitCancelled = 4;
// The table is read whole into memory. A file larger than this (16 MiB) is refused with ExitUsage
// before it is parsed.
constexpr size_t MaxTableBytes = 16 * 1024 * 1024;

struct ProvisionArgs {
  std::string templateFile;
  std::string csvFile;
  // An empty value here means the report goes to standard output.
  std::string resultFile;  // empty: standard output
  // ParseArgs adds the trailing "/", so JobFor can append "provision-row-N/" directly.
  std::string logFolder;   // ends in "/"
  bool json = false;
  bool wait = false;
  bool force = false;
};

// One accepted table row, built on a copy of the template. When the table has a target column,
// exactly one of port and device is set. With --wait both stay empty, and the COM number comes
// from the adapter plugged in.
struct Row {
  size_t number = 0;   // from 1, the header not counted
  size_t line = 0;     // in the table file
  std::string port;    // COM number as text, or
  std::string device;  // a device node
  TDeviceConfig config;
  // Set by RunProvision only after every row is accepted: a file in the RowFolder that the child
  // gets as its write operand.
  std::string file;  // the record written for the child
};

// Indexed like the rows, not in the order the children started. A row that was never started keeps
// run false and an empty where.
struct RowResult {
  std::string where;  // "COM3" or the device node; empty when the row was not run
  // Meaningful only when run is true; -1 until the child's outcome is stored.
  int status = -1;
  std::string detail;
  bool run = false;
};

// Returns nothing after printing a usage error, and the caller then exits with ExitUsage.
// Repeating a value option overwrites the earlier value.
std::optional<ProvisionArgs> ParseArgs(const CliContext& ctx) {
  ProvisionArgs args;
  for (size_t i = 0; i < ctx.args.size(); ++i) {
    const std::string& arg = ctx.args[i];
    // Consumes the following argument as the value, so "--csv sites.csv" is two arguments and the
    // loop never treats "sites.csv" as an option.
    auto value = [&](std::string& into) {
      if (i + 1 >= ctx.args.size()) {
        UsageError(ctx, "provision", arg + " needs a value");
        return false;
      }
      into = ctx.args[++i];
      return true;
    };
    if (arg == "--template" || arg == "--csv" || arg == "--result" || arg == "--log-dir") {
      // Binds by reference to the member that the matched option fills.
      std::string& into = arg == "--template" ? args.templateFile
                          : arg == "--csv"    ? args.csvFile
                          : arg == "--result" ? args.resultFile
                                              : args.logFolder;
      if (!value(into)) return std::nullopt;
    } else if (arg == "--json") {
      args.json = true;
    } else if (arg == "--wait") {
      args.wait = true;
    } else if (arg == "--force") {
      args.force = true;
    } else {
      UsageError(ctx, "provision", "unknown argument '" + arg + "'");
      return std::nullopt;
    }
  }
  if (args.templateFile.empty() || args.csvFile.empty()) {
    UsageError(ctx, "provision", "needs --template FILE and --csv FILE");
    return std::nullopt;
  }
  // Without --log-dir the children log below the temporary folder. If that cannot be found,
  // nothing runs.
  if (args.logFolder.empty()) {
    std::string error;
    args.logFolder = GetTempDir(&error);
    if (args.logFolder.empty()) {
      std::fprintf(stderr, "varnexctl provision: %s\n", error.c_str());
      return std::nullopt;
    }
  }
  // The folder is never empty at this point, so back() is valid.
  if (args.logFolder.back() != '/') args.logFolder += '/';
  return args;
}

// "3" or "COM3" as the COM number's text; nothing for anything else.
std::optional<std::string> PortNumberText(const std::string& cell) {
  std::string error;
  // ParsePortList accepts lists and "all". Only a single port is taken here, and any comma is
  // refused, even if the list names one port.
  const auto chosen = ParsePortList(cell, &error);
  if (!chosen || chosen->all || chosen->ports.size() != 1 || cell.find(',') != std::string::npos)
    return std::nullopt;
  // The parsed number, not the cell's text, is returned: "COM3" and "3" both give "3".
  return std::to_string(chosen->ports.front());
}

// Builds and checks every row; says what is wrong with each bad one on standard error. The
// exit status when a row is refused: 2 a bad table or value, 1 a plausibility error, 4 warnings
// not accepted (--yes accepts them, --force skips the checks).
std::optional<std::vector<Row>> BuildRows(const CliContext& ctx, const ProvisionArgs& args,
                                          const CsvTable& table, const TDeviceConfig& base,
                                          int* status) {
  const std::string& csv = args.csvFile;
  auto fail = [&](int code) -> std::optional<std::vector<Row>> {
    *status = code;
    return std::nullopt;
  };
  // Every header other than 'port' and 'device' must be one of these names, so a mistyped column
  // stops the whole table.
  const auto names = ConfigFieldNames();
  std::optional<size_t> portColumn, deviceColumn;
  std::set<std::string> seen;
  for (size_t c = 0; c < table.header.size(); ++c) {
    const std::string& name = table.header[c];
    // The first repeated header stops everything with ExitUsage, before any row is built.
    if (!seen.insert(name).second) {
      std::fprintf(stderr, "varnexctl provision: %s: the column %s appears twice\n", csv.c_str(),
                   JsonQuote(name).c_str());
      return fail(ExitUsage);
    }
    if (name == "port") {
      portColumn = c;
    } else if (name == "device") {
      deviceColumn = c;
    } else if (std::find(names.begin(), names.end(), name) == names.end()) {
      std::fprintf(stderr,
                   "varnexctl provision: %s: the column %s is no field name (the names of "
                   "varnexctl show --json)\n",
                   csv.c_str(), JsonQuote(name).c_str());
      return fail(ExitUsage);
    }
  }
  if (portColumn && deviceColumn) {
    std::fprintf(stderr, "varnexctl provision: %s: a 'port' or a 'device' column, not both\n",
                 csv.c_str());
    return fail(ExitUsage);
  }
  const bool targeted = portColumn || deviceColumn;
  // Two cases are refused in one test: a target column together with --wait, or neither a target
  // column nor --wait. For example, --wait with a 'port' column gives true == true.
  if (targeted == args.wait) {
    std::fprintf(stderr, "varnexctl provision: %s: %s\n", csv.c_str(),
                 args.wait ? "--wait gives each row the next adapter plugged in: the table "
                             "takes no 'port' or 'device' column"
                           : "the table needs a 'port' or a 'device' column (or --wait)");
    return fail(ExitUsage);
  }
  if (table.rows.empty()) {
    std::fprintf(stderr, "varnexctl provision: %s: no rows below the header\n", csv.c_str());
    return fail(ExitUsage);
  }

  // Loaded once, before SetConfigFields runs for any row.
  LoadCatalogueForWords();
  std::vector<Row> rows;
  // The key is "COM3" or the device path, so a second row for the same box is refused and the
  // message names the first row.
  std::map<std::string, size_t> targets;  // port or device -> its first row
  // The highest-ranked refusal over all rows. The loop continues after a refusal, so every bad row
  // is reported in one run.
  int worst = ExitOk;
  auto refuse = [&](int code) {
    // Usage faults outrank plausibility errors, which outrank warnings.
    auto rank = [](int c) { return c == ExitUsage ? 3 : c == ExitFailed ? 2 : c == ExitCancelled; };
    if (rank(code) > rank(worst)) worst = code;
  };
  for (size_t r = 0; r < table.rows.size(); ++r) {
    const auto& cells = table.rows[r];
    Row row;
    row.number = r + 1;
    row.line = table.rowLines[r];
    row.config = base;
    const std::string where = csv + " line " + std::to_string(row.line);
    std::vector<FieldAssignment> assignments;
    for (size_t c = 0; c < cells.size(); ++c) {
      // Compares the column index with a std::optional. An empty optional equals no index, so
      // without a target column every column becomes an assignment.
      if (c == portColumn || c == deviceColumn) continue;
      // An empty cell keeps the template's value.
      if (cells[c].empty()) continue;
      // Every value is passed as a JSON string; SetConfigFields converts it for its field.
      assignments.push_back({table.header[c], JsonValue::String(cells[c])});
    }
    if (portColumn) {
      const auto number = PortNumberText(cells[*portColumn]);
      if (!number) {
        std::fprintf(stderr, "varnexctl provision: %s: port %s is no COM number 1 to 255\n",
                     where.c_str(), JsonQuote(cells[*portColumn]).c_str());
        refuse(ExitUsage);
        // The row is dropped and the refusal is recorded in worst.
        continue;
      }
      row.port = *number;
    }
    if (deviceColumn) {
      row.device = cells[*deviceColumn];
      if (row.device.empty() || row.device[0] != '/') {
        std::fprintf(stderr, "varnexctl provision: %s: device %s is no absolute path\n",
                     where.c_str(), JsonQuote(row.device).c_str());
        refuse(ExitUsage);
        continue;
      }
    }
    if (targeted) {
      const std::string key = row.port.empty() ? row.device : "COM" + row.port;
      // emplace fails on a duplicate key, and at then points to the entry of the row that claimed
      // the box first.
      if (const auto [at, fresh] = targets.emplace(key, row.number); !fresh) {
        std::fprintf(stderr, "varnexctl provision: %s: %s is row %zu's box already\n",
                     where.c_str(), key.c_str(), at->second);
        refuse(ExitUsage);
        continue;
      }
    }
    std::string error;
    // Applies the cells to this row's copy of the template. The error text names the failing field
    // for the message.
    if (!SetConfigFields(row.config, assignments, &error)) {
      std::fprintf(stderr, "varnexctl provision: %s: %s\n", where.c_str(), error.c_str());
      refuse(ExitUsage);
      continue;
    }
    // With --force, CheckConfig is not run at all.
    if (!args.force) {
      const auto findings = CheckConfig(row.config);
      const bool errors = HasErrors(findings);
      // Errors always refuse the row. Warnings refuse it unless the prompter's answer is true; no
      // question is asked here.
      if (errors || (!findings.empty() && ctx.prompter.answer != true)) {
        std::fprintf(stderr, "varnexctl provision: %s:\n", where.c_str());
        PrintFindings(stderr, findings);
        refuse(errors ? ExitFailed : ExitCancelled);
        continue;
      }
    }
    rows.push_back(std::move(row));
  }
  // Any refusal rejects the whole table. No row files exist yet and no child has been started.
  if (worst != ExitOk) {
    std::fprintf(
        stderr, "varnexctl provision: %zu of %zu rows refused; no box was touched%s\n",
        table.rows.size() - rows.size(), table.rows.size(),
        worst == ExitCancelled ? " (--yes accepts warnings, --force skips the checks)" : "");
    return fail(worst);
  }
  return rows;
}

// The row files in a private folder of their own, removed with the object.
class RowFolder {
 public:
  // mkdtemp replaces the XXXXXX in place and creates a folder only its owner can access, so after
  // success pattern names the new folder.
  bool Make(std::string* errorText) {
    std::string temp = GetTempDir(errorText);
    if (temp.empty()) return false;
    std::string pattern = temp + "provision-XXXXXX";
    if (!mkdtemp(pattern.data())) {
      if (errorText) *errorText = pattern + ": " + std::strerror(errno);
      return false;
    }
    path_ = pattern + "/";
    return true;
  }
  // A failed Make leaves path_ empty, so nothing is removed. Errors during removal are ignored
  // through ec. The object lives in RunProvision until after runner.Finish, so the children's
  // files exist while they run.
  ~RowFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// For example, row 2 with port "3" gives the label "row 2 COM3" and the arguments --port 3
// [--portmap F] [--accept-busy] write …/row-2.vnx --verify --force --log-dir
// <logFolder>provision-row-2/. An empty port means the row's device node.
PortJob JobFor(const CliContext& ctx, const ProvisionArgs& args, const Row& row,
               const std::string& port) {
  PortJob job;
  const std::string where = port.empty() ? row.device : "COM" + port;
  job.label = "row " + std::to_string(row.number) + " " + where;
  if (port.empty()) {
    job.args = {"--device", row.device};
  } else {
    job.args = {"--port", port};
  }
  if (!ctx.portmapFile.empty()) {
    job.args.push_back("--portmap");
    job.args.push_back(ctx.portmapFile);
  }
  if (ctx.acceptBusy) job.args.push_back("--accept-busy");
  // The rows were checked above, warnings accepted as asked: the child writes without asking.
  const std::string logs = args.logFolder + "provision-row-" + std::to_string(row.number) + "/";
  // Each row gets its own log folder, so the logs of children running in parallel do not mix.
  std::filesystem::create_directories(logs);
  job.args.insert(job.args.end(), {"write", row.file, "--verify", "--force", "--log-dir", logs});
  return job;
}

std::string ResultWord(const RowResult& r) {
  // A row that did not run is "not run" whatever its status.
  return !r.run ? "not run" : r.status == ExitOk ? "ok" : "failed";
}

std::string ResultText(const std::vector<Row>& rows, const std::vector<RowResult>& results,
                       bool json) {
  // A JSON array whose "exit" holds a default JsonValue instead of a number for rows that did not
  // run.
  if (json) {
    // One row's object a line.
    std::string text = "[";
    for (size_t i = 0; i < rows.size(); ++i) {
      JsonValue item = JsonValue::Object();
      item.Add("row", JsonValue::Number(static_cast<long long>(rows[i].number)));
      item.Add("line", JsonValue::Number(static_cast<long long>(rows[i].line)));
      item.Add("port", JsonValue::String(results[i].where));
      item.Add("result", JsonValue::String(ResultWord(results[i])));
      item.Add("exit", results[i].run ? JsonValue::Number(results[i].status) : JsonValue());
      item.Add("detail", JsonValue::String(results[i].detail));
      text += (i ? ",\n  " : "\n  ") + item.Write();
    }
    return text + "\n]\n";
  }
  // The CSV form uses CRLF line ends. The port and detail fields go through CsvField, and exit
  // stays empty for rows that did not run.
  std::string text = "row,line,port,result,exit,detail\r\n";
  for (size_t i = 0; i < rows.size(); ++i) {
    text += std::to_string(rows[i].number) + "," + std::to_string(rows[i].line) + "," +
            CsvField(results[i].where) + "," + ResultWord(results[i]) + "," +
            (results[i].run ? std::to_string(results[i].status) : "") + "," +
            CsvField(results[i].detail) + "\r\n";
  }
  return text;
}

// Hands the rows, in order, to the adapters that appear while it waits (AdapterWatch.h). True
// unless cancelled.
bool ProvisionAsPlugged(const CliContext& ctx, const ProvisionArgs& args,
                        const std::vector<Row>& rows, PortRunner& runner,
                        std::vector<size_t>& started, std::vector<std::string>& where) {
  // With no --portmap, the adapters are watched through the default port map file.
  const std::string mapFile = ctx.portmapFile.empty() ? PortMap::DefaultFile() : ctx.portmapFile;
  // The index of the row the next adapter gets. For example, if COM5 and then COM7 appear, row 0
  // goes to COM5, row 1 to COM7, and started becomes {0,1}. Rows still waiting when the wait ends
  // are never started.
  size_t next = 0;
  return WaitForAdapters(mapFile, rows.size(), runner, [&](int n) {
    started.push_back(next);
    where[next] = "COM" + std::to_string(n);
    // Unlike the table path, no node is set on this job.
    runner.Start(JobFor(ctx, args, rows[next], std::to_string(n)));
    ++next;
  });
}

// No box is touched until the template, the table, every row, the result file's place and every
// row file have passed.
int RunProvision(CliContext& ctx) {
  if (ctx.port != 0 || !ctx.device.empty())
    return UsageError(ctx, "provision",
                      "takes each box's port from the table (or --wait), not from --port or "
                      "--device");
  const auto args = ParseArgs(ctx);
  if (!args) return ExitUsage;
  // Whether waiting is possible is settled before the template or table is read.
  if (std::string why; args->wait && !CanWaitForAdapters(&why))
    return UsageError(ctx, "provision", why);
  TRuvolt base;
  std::string error;
  if (!base.LoadConfig(args->templateFile, &error)) {
    std::fprintf(stderr, "varnexctl provision: %s\n", error.c_str());
    return ExitUsage;
  }
  std::string text;
  if (!ReadFileBytes(args->csvFile, text, &error)) {
    std::fprintf(stderr, "varnexctl provision: %s\n", error.c_str());
    return ExitUsage;
  }
  if (text.size() > MaxTableBytes) {
    std::fprintf(stderr, "varnexctl provision: %s: larger than %zu bytes\n", args->csvFile.c_str(),
                 MaxTableBytes);
    return ExitUsage;
  }
  const auto table = ParseCsv(text, &error);
  if (!table) {
    std::fprintf(stderr, "varnexctl provision: %s %s\n", args->csvFile.c_str(), error.c_str());
    return ExitUsage;
  }
  // Preset to ExitUsage; BuildRows overwrites it with the worst refusal.
  int refused = ExitUsage;
  auto rows = BuildRows(ctx, *args, *table, base.Config, &refused);
  if (!rows) return refused;
  // Checked before any box is written, so an unwritable result file stops the run early.
  if (!args->resultFile.empty() && !CanWriteFile(args->resultFile, &error)) {
    std::fprintf(stderr, "varnexctl provision: cannot save %s\n", error.c_str());
    return ExitUsage;
  }

  RowFolder folder;
  if (!folder.Make(&error)) {
    std::fprintf(stderr, "varnexctl provision: %s\n", error.c_str());
    return ExitFailed;
  }
  for (Row& row : *rows) {
    row.file = folder.Path() + "row-" + std::to_string(row.number) + ".vnx";
    // The record is the row's ConfigSize raw bytes, written as row-N.vnx; for example, row 3
    // becomes row-3.vnx.
    const std::string_view bytes(reinterpret_cast<const char*>(row.config.Data()), ConfigSize);
    if (!WriteFileAtomic(row.file, bytes, &error)) {
      std::fprintf(stderr, "varnexctl provision: %s\n", error.c_str());
      return ExitFailed;
    }
  }

  // The results may take standard output: the lines and the table go to standard error then.
  PortRunner runner(args->resultFile.empty() ? stderr : stdout);
  // outcomes[k] from Finish is taken as the result of the child started k-th, so this maps it back
  // to its row.
  std::vector<size_t> started;  // row indices in the order their children started
  std::vector<std::string> where(rows->size());
  bool cancelled = false;
  if (args->wait) {
    cancelled = !ProvisionAsPlugged(ctx, *args, *rows, runner, started, where);
  } else {
    std::vector<PortJob> jobs;
    for (size_t i = 0; i < rows->size(); ++i) {
      const Row& row = (*rows)[i];
      started.push_back(i);
      where[i] = row.port.empty() ? row.device : "COM" + row.port;
      jobs.push_back(JobFor(ctx, *args, row, row.port));
      // The device node of the box. A COM number is translated through the port map.
      jobs.back().node = row.port.empty() ? row.device : DevicePath("COM" + row.port, ctx.Map());
    }
    // Without --wait, every row's child is started at once.
    runner.StartAll(jobs);
  }
  const auto outcomes = runner.Finish();
  std::vector<RowResult> results(rows->size());
  for (size_t k = 0; k < started.size(); ++k)
    results[started[k]] = {where[started[k]], outcomes[k].status, outcomes[k].detail, true};

  const std::string report = ResultText(*rows, results, args->json);
  if (args->resultFile.empty()) {
    std::fputs(report.c_str(), stdout);
  } else if (!WriteFileAtomic(args->resultFile, report, &error)) {
    std::fprintf(stderr, "varnexctl provision: cannot save the results: %s\n", error.c_str());
  }
  size_t good = 0;
  std::string failed;
  // Collects every row that did not end with ExitOk, for example "row 2 COM3, row 5". A row never
  // started has no target text.
  for (size_t i = 0; i < rows->size(); ++i) {
    if (results[i].run && results[i].status == ExitOk) {
      ++good;
    } else {
      failed += (failed.empty() ? "" : ", ") + std::string("row ") +
                std::to_string((*rows)[i].number) +
                (results[i].where.empty() ? "" : " " + results[i].where);
    }
  }
  std::fprintf(stderr, "varnexctl provision: %zu of %zu boxes written, verified and recorded%s%s\n",
               good, rows->size(), failed.empty() ? "" : "; not done: ", failed.c_str());
  if (good == rows->size()) return ExitOk;
  // Cancelling wins over child failures. Otherwise the children's combined status is raised to at
  // least ExitFailed, so a partial run never exits 0.
  return cancelled ? ExitCancelled : std::max(CombinedStatus(outcomes), int{ExitFailed});
}

const RegisterCommand reg(
    {"provision",
     "--template FILE --csv TABLE [--wait] [--result FILE] [--json] [--force] [--log-dir DIR]",
     "write, verify and record one box per table row (its port or device, then field values)",
     RunProvision});

}  // namespace

}  // namespace varnex::cli
