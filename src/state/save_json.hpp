#pragma once

#include <nlohmann/json.hpp>

#include "state/nrbf.hpp"
#include "state/save_records.hpp"

namespace crease {

// A save file's record as JSON for players and modders:
// {"class": "Config", "members": {"Language": "en", "quality": 1, ...}}, members in file order,
// arrays as JSON arrays.
nlohmann::ordered_json nrbfToJson(const NrbfObject& object);

// A record from JSON of that form ("class" may be left out; when given it must match). Every
// member of the record must be there with its type and no other member; throws
// std::runtime_error naming the member otherwise.
void fromJson(const nlohmann::ordered_json& j, ConfigRecord& out);
void fromJson(const nlohmann::ordered_json& j, StarsDataRecord& out);
void fromJson(const nlohmann::ordered_json& j, MobileDataRecord& out);

}  // namespace crease
