// The record's fields by stable names, for scripts: "msn", "pbx.mode", "ring_time",
// "admins[2].phone", "inputs[1].calls[0].name", "inputs[0].message", "outputs[1].action", ...
// Indices count from 0, as in the record (admins[0] is the first administrator, inputs[1] is
// "Alarmeingang 2", outputs[1] is "Schaltausgang 2").
// Values are checked as the windows check what they accept; lists stay compact as the windows
// keep them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DeviceConfig.h"
#include "Json.h"

namespace varnex {

// Every field name in record order.
std::vector<std::string> ConfigFieldNames();

// The field's value: texts and telephone numbers ("+49-30-1234567") as strings, flags as
// booleans, seconds and counts as numbers, list choices as their item text (a number when the
// stored byte has no item), a voice message as an array of sample ids. Nothing, with the
// reason in errorText, for an unknown name.
std::optional<JsonValue> GetConfigField(const TDeviceConfig& config, std::string_view name,
                                        std::string* errorText = nullptr);

// The names of the bytes no field stands for: "reserved.33-286", ...
std::vector<std::string> ReservedFieldNames();

// The whole record as one object, lossless: the field names and values in record order; then
// "FIELD.raw", the field's bytes in hex, for each field whose value does not give its bytes back
// as set stores them (a flag byte of 7, a text with bytes after its end, a ring time of 0); then
// every "reserved.FIRST-LAST" range in hex. get and set take these names too.
JsonValue ConfigToJson(const TDeviceConfig& config);

// A field (or reserved range) whose bytes differ between two records.
struct FieldChange {
  std::string name;  // as in show --json
  int page;          // the window's page: 0 basic settings, 1 administrators, 2 inputs, 3 outputs
  JsonValue before, after;
  std::string beforeHex, afterHex;
};
std::vector<FieldChange> CompareFields(const TDeviceConfig& a, const TDeviceConfig& b);
// What the main window would change in the record when it stores it.
std::vector<FieldChange> WindowChanges(const TDeviceConfig& config);

struct FieldAssignment {
  std::string name;
  JsonValue value;  // a string is read as the field's text form (what `get` prints)
};

// Applies the assignments in order, then keeps the lists compact. All or nothing: on the first
// bad value `config` stays unchanged and errorText names the field and the rule. A value equal
// to the field's present one is no change and passes unchecked (so that show --json of any
// record can be applied to it again).
// Voice messages take sample ids and catalogue texts; they are checked against the loaded
// voice prompt catalogue when one is loaded. List entries behave as in the windows: a name given
// to the first free entry makes a new, active entry; an emptied name deletes the entry; indices
// name the entries as the (compacted) list stood before the call; a list given whole (every
// entry field, as show --json gives it) is taken entry by entry as it stands. `active` on a free
// entry is refused. The values given are stored as the window stores them (a ring time of 0 as
// 20); each such correction is told in `notes`. "FIELD.raw" and "reserved.A-B" give bytes in hex;
// they are stored as they are, after everything else, and a field's value beside its raw bytes is
// not looked at.
bool SetConfigFields(TDeviceConfig& config, const std::vector<FieldAssignment>& assignments,
                     std::string* errorText, std::vector<std::string>* notes = nullptr);

// "name=value" from a command line; nothing when there is no "=".
std::optional<FieldAssignment> ParseFieldAssignment(std::string_view text);

// The text form of a value, as `varnexctl get` prints it and `set` takes it back.
std::string FieldValueText(const JsonValue& value);

}  // namespace varnex
