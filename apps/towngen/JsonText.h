#pragma once
// Writes content JSON the same way every time: keys in the order they were
// added, numbers with at most three decimals, one object a line in "objects"
// and "children" lists so that a change to the town reads as a small diff.
#include <string>

#include <nlohmann/json.hpp>

namespace towngen {

using Json = nlohmann::ordered_json;

/// A number as content shows it: whole numbers without a point, others
/// rounded to three decimals with trailing zeros dropped.
std::string FormatNumber(double value);

/// The document as text, ending in a newline, after an optional `//` comment line.
std::string WriteJson(const Json& document, const std::string& comment = "");

}  // namespace towngen
