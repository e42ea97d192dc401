// The label block of the project file: the three label tables and the width notes.
#include "corvo.h"

CORVO_API int SaveLabel(std::FILE*) { return -1; }
CORVO_API int LoadLabel(std::FILE*) { return -1; }
