/* The least a program can do to save COUNT articles safely: for each, a temporary file created
 * beside the target, one write of the whole text, close, and a rename onto "Article N.txt"; the
 * text is the one in TEMPLATE, read once before. vellumark-cli spin is timed against this. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char* readAll(const char* path, size_t* size)
{
    FILE* file = fopen(path, "rb");
    if (!file)
        return NULL;
    char* data = NULL;
    size_t used = 0, room = 0;
    for (;;) {
        if (used == room) {
            room = room ? room * 2 : 65536;
            data = realloc(data, room);
        }
        const size_t got = fread(data + used, 1, room - used, file);
        if (got == 0)
            break;
        used += got;
    }
    fclose(file);
    *size = used;
    return data;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: save_floor DIR COUNT TEMPLATE\n");
        return 2;
    }
    const char* dir = argv[1];
    const long count = strtol(argv[2], NULL, 10);
    size_t size = 0;
    char* text = readAll(argv[3], &size);
    if (!text) {
        perror(argv[3]);
        return 1;
    }
    char target[4096], temporary[4096];
    for (long n = 1; n <= count; ++n) {
        snprintf(target, sizeof target, "%s/Article %ld.txt", dir, n);
        snprintf(temporary, sizeof temporary, "%s.tmp-%ld", target, n);
        const int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 || write(fd, text, size) != (ssize_t)size || close(fd) != 0 || rename(temporary, target) != 0) {
            perror(target);
            return 1;
        }
    }
    free(text);
    return 0;
}
