#pragma once

#include <httplib.h>

#include <vector>

#include "standin/character_data.h"

namespace standin {

// Registers the three paths on the server:
//   GET  /community/character/HtmlResult.asp       (gameServerNum, characterName)
//   GET  /community/character/HtmlGuildResult.asp  (gameServerNum, GDID, GID)
//   POST /tarnivex_new/ajax.pmx                    (form: func, gameNum, serverName,
//                                                   charName or aid)
// Answers about a windows-949 server go out as such bytes, declared euc-kr. An unknown func or a
// gameNum other than "0011" gets status 400. The records must outlive the server.
void add_routes(httplib::Server& server, const std::vector<character_record>& records);

}  // namespace standin
