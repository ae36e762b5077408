#pragma once
// The command line's word for why a document or archive could not be read: "PATH: encrypted" on
// standard error, {"unreadable":"encrypted"} with --json, and the count line at the end.
#include "extract/ReadOutcome.h"

const char* ReasonText(extract::ReadOutcome outcome);
