#pragma once
// Moved to platform/text/; kept so that code written against the old path still builds.
#include "platform/text/unicode_text.h"
