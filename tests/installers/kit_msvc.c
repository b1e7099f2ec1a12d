/* kit_msvc.c -- the kit header and ostrel.lib with an MSVC-style compiler and linker (clang for
 * i686-pc-windows-msvc, lld-link), without a C run time: the entry's result is the exit code,
 * one bit per failed check. */
#include "ostrel.h"

int Start(void) {
    int failed = 0;
    if (GetFutureTime(17, 5, 2004) != 2004 * 365 + 5 * 30 + 17) failed |= 1;
    if (ISCompareDate("2004-05-17", "5-18-2004") != 1) failed |= 2;
    if (CheckFileText("Z:\\no\\such\\file.txt", "x") != 0) failed |= 4;
    if (GSL_Lay2Mis("Z:\\no\\such\\file.lay", "Z:\\no\\such\\m.msn", "T") != 0) failed |= 8;
    return failed;
}
