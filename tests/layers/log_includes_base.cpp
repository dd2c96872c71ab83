// A file of the log layer may use the layer below it.
#include "base/AsciiText.h"

bool LayerProbeFoldsCase() { return EqualIgnoringAsciiCase("Log", "LOG"); }
