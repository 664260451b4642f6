#pragma once
// The SQL scripts compiled into the binary (generated from schema.sql and demo.sql at build time),
// so the tools work from any folder. The texts live for the whole program.

#include <string_view>

namespace dbtools {

std::string_view SchemaScript();
std::string_view DemoScript();

}  // namespace dbtools
