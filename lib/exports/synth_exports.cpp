// The synth exports: each forwards in one line to the core.
#include "talmiron.h"
