// A file of the log layer may not reach the ui layer above it.
#include "ui/Align.h"

TAlign LayerProbeAlign() { return TAlign::Client; }
