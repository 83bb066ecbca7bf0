#pragma once

// Writes a plot configuration (host/PLOT_CONFIG_FORMAT.md) whose custom items are those of a
// plotter configuration, so that what the user chose in the driver's dialog reaches the next
// `plothost plot`.

#include <string>

#include <nlohmann/json.hpp>

class HT_Custom_Configurations;

// The plot configuration `document` (as read) with its "custom" member made of the driver's
// custom items in `items`: Booleans as true or false, the others as numbers. The background
// colour stays in "background". A colour item holding no colour (outside 0 to 0xFFFFFF) is
// left out; its key is named in `left_out`.
nlohmann::json plot_config_with_custom_items(nlohmann::json document, const HT_Custom_Configurations& items,
                                             std::string& left_out);

// Writes the document as text, whole or not at all: beside its place, then put there, so that
// a failure leaves an earlier file as it was. False with the reason (the system's) when the
// file cannot be written.
bool write_json_file(const std::string& path, const nlohmann::json& document, std::string& reason);
