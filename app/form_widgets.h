#pragma once

// The forms of the application side name their widgets as the set-up forms do.
#include "setup/form_widgets.h"
