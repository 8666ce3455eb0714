#pragma once
// Reads a JSON object into a record through its field table. Unknown keys and mistyped values are
// errors, named by their field path.
#include <string>

#include <nlohmann/json_fwd.hpp>

struct RecordType;

// Returns an empty string on success, else what was wrong.
std::string ReadRecord(const nlohmann::json& object, const RecordType& type, void* record);
