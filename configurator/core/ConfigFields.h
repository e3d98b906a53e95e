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

// The whole record as one object of field names and values, in record order.
JsonValue ConfigToJson(const TDeviceConfig& config);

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
// name the entries as the (compacted) list stood before the call.
bool SetConfigFields(TDeviceConfig& config, const std::vector<FieldAssignment>& assignments,
                     std::string* errorText);

// "name=value" from a command line; nothing when there is no "=".
std::optional<FieldAssignment> ParseFieldAssignment(std::string_view text);

// The text form of a value, as `varnexctl get` prints it and `set` takes it back.
std::string FieldValueText(const JsonValue& value);

}  // namespace varnex
