#pragma once

#include <QString>
#include <cstddef>

#include "lookup/lookup_failure.h"
#include "net/net_failure.h"

// Which lookup a status line speaks of.
enum class lookup_kind { character_search, account_of_character, account_listing };

// One line, in Korean, that tells that a lookup has begun.
QString start_status(lookup_kind kind);
// How far a search has got: the guild pages read of those it needs.
QString guild_pages_status(std::size_t read, std::size_t needed);

// One line, in Korean, that tells how the last lookup ended.
QString success_status(lookup_kind kind, std::size_t rows);
QString failure_status(lookup_kind kind, const lookup::failure& why);
QString failure_status(lookup_kind kind, const net::failure& why);
QString unexpected_failure_status(lookup_kind kind);
