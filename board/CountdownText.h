#pragma once

#include "platform/DateTimeText.h"

/// True once `now` has reached `deadline`, compared to the millisecond.
bool CountdownReached(TDateTime deadline, TDateTime now);

/// The countdown item's caption for the time left.
QString CountdownCaption(TDateTime remaining);
