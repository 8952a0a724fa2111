#pragma once
// The wire-layout tables of every protocol message, generated at build time
// from the .proto files (wirecheck_gen), for core/net/WireCheck.
#include <string>

#include "core/net/WireCheck.h"

namespace platmsg {

// The tables of the message type of that full name ("tutorial.ErrorMes"),
// as MessageLite::GetTypeName() gives it; null for a type not in them.
const wirecheck::Message* wireMessage(const std::string& typeName);

}  // namespace platmsg
