// kit_program.cpp -- the kit program of kit_program.c, built as C++: the kit header declares the
// exports with C linkage there too.
#include "kit_program.c"
