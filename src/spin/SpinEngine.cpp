#include "SpinEngine.h"
