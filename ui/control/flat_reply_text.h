// ui/control/flat_reply_text.h — the JSON text of a command's flat reply
// (engine/command_kit/flat_reply.h), written straight from its rows by the
// channel's writer: the very bytes its JSON tree would be written in, with
// no tree built on the way.
#pragma once

#include <string>

#include "engine/command_kit/flat_reply.h"
#include "mcp/reply_text.h"

namespace calvix::ui::control {

void put_flat_reply(mcp::ReplyText& out, const engine::FlatReply& reply);

// The reply's text alone.
std::string flat_reply_text(const engine::FlatReply& reply);

}  // namespace calvix::ui::control
