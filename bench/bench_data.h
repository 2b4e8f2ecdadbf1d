#pragma once

#include <string>
#include <vector>

#include "lookup/server_table.h"
#include "standin/character_data.h"

// The data the benchmarks look up: a search that finds 20 characters, every one of them in a
// guild, and an account that owns 15 characters. Guilds have members beyond the ones found, so
// that their pages are of a size a real guild gives.
namespace bench {

inline constexpr int found_characters = 20;
inline constexpr int account_characters = 15;

// The name fragment that matches exactly the 20 characters, and the account of 15.
inline const std::string search_name = "벤치";
inline const std::string account_id = "benchaccount";

// The server they are on: the first of the drop-down, whose pages are UTF-8.
inline const lookup::server_entry& server = lookup::server_table[0];

const std::vector<standin::character_record>& records();

}  // namespace bench
