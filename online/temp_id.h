#pragma once
// The per-run request id every online request carries: 32 lowercase hex
// characters, the MD5 of a fresh random GUID's text.
#include <string>

namespace qv {

// A random (version 4) GUID as 36 lowercase characters with hyphens.
std::string RandomGuidText();

// A fresh id on every call; the caller keeps the one of its run.
std::string TempId();

}  // namespace qv
