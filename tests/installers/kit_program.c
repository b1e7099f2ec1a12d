/* kit_program.c -- a program written against the kit header only, as an add-on maker would:
 * built as C and as C++ (kit_program.cpp), natively against libostrel.a and with mingw against
 * the import library, where every call goes to ostrel.dll by its exported name.
 * usage: kit_program <empty scratch folder> */
#include <stdio.h>
#include <string.h>

#include "ostrel.h"

#ifndef OSTREL_KIT_H
#error "the kit header was not the one included"
#endif

static int failed = 0, passed = 0;

static void expect(const char* what, long got, long want) {
    if (got == want) {
        ++passed;
    } else {
        ++failed;
        printf("FAIL: %s gave %ld, expected %ld\n", what, got, want);
    }
}

int main(int argc, char** argv) {
    char notes[300], buffer[515];
    FILE* f;
    if (argc != 2 || strlen(argv[1]) > 200) {
        fprintf(stderr, "usage: kit_program <scratch folder>\n");
        return 2;
    }
    snprintf(notes, sizeof notes, "%s/notes.txt", argv[1]);
    remove(notes);
    f = fopen(notes, "wb");
    if (!f) return 2;
    fputs("one\r\n", f);
    fclose(f);

    expect("AddTextToFile", AddTextToFile(notes, "two\n", ""), 1);
    expect("CheckFileText after adding", CheckFileText(notes, "TWO"), 1);
    expect("RemoveTextFromFile", RemoveTextFromFile(notes, "two\n", ""), 1);
    expect("CheckFileText after removing", CheckFileText(notes, "two"), 0);
    expect("CheckFileText of the first line", CheckFileText(notes, "one"), 1);
    expect("GetFutureTime", GetFutureTime(17, 5, 2004), 2004L * 365 + 5 * 30 + 17);
    expect("ISCompareDate", ISCompareDate("2004-05-17", "5-18-2004"), 1);
    expect("RenameExtension", RenameExtension(argv[1], "txt", "bak"), 1);
    expect("CheckFileText of the renamed file", CheckFileText(notes, "one"), 0);

    /* A call exported under a decorated name ("@GSL_Lay2Mis$qpct1t1"): a missing layout gives 0
     * and no mission. */
    {
        char layout[300], mission[300];
        snprintf(layout, sizeof layout, "%s/missing.lay", argv[1]);
        snprintf(mission, sizeof mission, "%s/mission.msn", argv[1]);
        expect("GSL_Lay2Mis of a missing layout", GSL_Lay2Mis(layout, mission, "Title"), 0);
        f = fopen(mission, "rb");
        expect("no mission written", f == NULL, 1);
        if (f) fclose(f);
    }

    /* A buffer argument: the simulator's documents folder ends in its folder name whether or
     * not a documents folder is found. */
    memset(buffer, 'x', sizeof buffer);
    buffer[sizeof buffer - 1] = 0;
    GetDocumentsFolderFS9("shfolder.dll", argv[1], buffer);
    expect("GetDocumentsFolderFS9 wrote the folder name",
           strstr(buffer, "\\Flight Simulator Files") != NULL, 1);

    printf("kit program: %d passed, %d failed\n", passed, failed);
    return failed ? 1 : 0;
}
