/* Measures a windowed game from the outside, the same way for any game: time from start to the
 * first non-black picture on the X display, resident memory at a moment, and processor use over a
 * stretch of time (optionally after pressing a key). Prints one JSON line.
 *
 * usage: frontend-probe [--rss-at S] [--cpu-from S] [--cpu-to S] [--key-at S --key NAME]
 *                       [--click-at S --click X,Y] [--first-frame-ppm FILE] -- CMD ARGS...
 * --first-frame-ppm keeps the first picture seen (the whole screen) as a binary PPM.
 */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* Takes a moment on the now() scale, not a duration. A moment already past returns at once, so
   late steps in main run straight after one another. 2.25 s left becomes 2 s and 250000000 ns. */
static void sleepUntil(double when) {
    double left = when - now();
    if (left > 0) {
        struct timespec t = {(time_t)left, (long)((left - (double)(time_t)left) * 1e9)};
        nanosleep(&t, NULL);
    }
}

/* Resident memory in KiB from the VmRSS line, or -1 if the file can't be opened or lacks that
   line, as for a process that has ended. */
static long rssKiB(pid_t pid) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    long kib = -1;
    while (f != NULL && fgets(line, sizeof line, f) != NULL) {
        if (strncmp(line, "VmRSS:", 6) == 0) {
            kib = strtol(line + 6, NULL, 10);
        }
    }
    if (f != NULL) {
        fclose(f);
    }
    return kib;
}

/* User plus system clock ticks of the whole process, all threads. */
static long cpuTicks(pid_t pid) {
    char path[64], buf[2048];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* f = fopen(path, "r");
    if (f == NULL) {
        return -1;
    }
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = '\0';
    /* The program name stands in parentheses and may itself hold spaces or a ')', so counting
       fields starts after the last one. */
    char* p = strrchr(buf, ')');
    if (p == NULL) {
        return -1;
    }
    long utime = 0, stime = 0;
    /* After the name: state, then fields 4..13, then utime (14) and stime (15). */
    if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime) != 2) {
        return -1;
    }
    return utime + stime;
}

/* Takes root window coordinates. The delays are in milliseconds and add up: the press comes 30 ms
   after the move and the release 60 ms after the press. */
static void click(Display* d, int x, int y) {
    XTestFakeMotionEvent(d, -1, x, y, 0);
    XTestFakeButtonEvent(d, 1, True, 30);
    XTestFakeButtonEvent(d, 1, False, 60);
    XFlush(d);
}

/* Assumes the 24-bit screen's usual 32-bit pixels, red in bits 16-23. */
static void writePpm(const char* path, const XImage* image, int width, int height) {
    FILE* f = fopen(path, "wb");
    if (f == NULL) {
        fprintf(stderr, "frontend-probe: cannot write %s\n", path);
        return;
    }
    fprintf(f, "P6\n%d %d\n255\n", width, height);
    for (int y = 0; y < height; ++y) {
        /* Rows are bytes_per_line apart, which may be more than width times 4, so the row start is
           found in bytes. */
        const unsigned int* px =
            (const unsigned int*)(image->data + (long)y * image->bytes_per_line);
        for (int x = 0; x < width; ++x) {
            unsigned char rgb[3] = {(unsigned char)(px[x] >> 16), (unsigned char)(px[x] >> 8),
                                    (unsigned char)px[x]};
            fwrite(rgb, 1, 3, f);
        }
    }
    fclose(f);
}

static void pressKey(Display* d, const char* name) {
    KeyCode code = XKeysymToKeycode(d, XStringToKeysym(name));
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 30);
    XFlush(d);
}

int main(int argc, char** argv) {
    double rssAt = 10, cpuFrom = 10, cpuTo = 15, keyAt = -1, clickAt = -1;
    const char* key = NULL;
    const char* firstFramePpm = NULL;
    int clickX = 0, clickY = 0;
    int i = 1;
    for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
        /* An option without a value ends the loop with i on the last argument, so the check below
           prints the usage. An unknown word is passed over. */
        if (i + 1 >= argc) {
            break;
        }
        if (strcmp(argv[i], "--rss-at") == 0)
            rssAt = atof(argv[++i]);
        else if (strcmp(argv[i], "--cpu-from") == 0)
            cpuFrom = atof(argv[++i]);
        else if (strcmp(argv[i], "--cpu-to") == 0)
            cpuTo = atof(argv[++i]);
        else if (strcmp(argv[i], "--key-at") == 0)
            keyAt = atof(argv[++i]);
        else if (strcmp(argv[i], "--key") == 0)
            key = argv[++i];
        else if (strcmp(argv[i], "--click-at") == 0)
            clickAt = atof(argv[++i]);
        else if (strcmp(argv[i], "--click") == 0)
            sscanf(argv[++i], "%d,%d", &clickX, &clickY);
        else if (strcmp(argv[i], "--first-frame-ppm") == 0)
            firstFramePpm = argv[++i];
    }
    if (i + 1 >= argc) {
        fprintf(stderr,
                "usage: frontend-probe [--rss-at S] [--cpu-from S] [--cpu-to S] [--key-at S --key "
                "NAME] "
                "[--click-at S --click X,Y] [--first-frame-ppm FILE] -- CMD...\n");
        return 2;
    }
    /* argv ends with a null pointer, so its tail can go to execvp as it is. */
    char** command = argv + i + 1;

    Display* d = XOpenDisplay(NULL);
    if (d == NULL || !XShmQueryExtension(d)) {
        fprintf(stderr, "frontend-probe: no X display with MIT-SHM\n");
        return 2;
    }
    int screen = DefaultScreen(d);
    Window root = RootWindow(d, screen);
    int width = DisplayWidth(d, screen), height = DisplayHeight(d, screen);
    XShmSegmentInfo shm;
    XImage* image = XShmCreateImage(d, DefaultVisual(d, screen), (unsigned)DefaultDepth(d, screen),
                                    ZPixmap, NULL, &shm, (unsigned)width, (unsigned)height);
    shm.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * (size_t)image->height,
                       IPC_CREAT | 0600);
    shm.shmaddr = image->data = shmat(shm.shmid, NULL, 0);
    shm.readOnly = False;
    XShmAttach(d, &shm);
    /* Linux keeps a segment marked for removal until the last process detaches, so none is left
       behind if the probe dies. */
    shmctl(shm.shmid, IPC_RMID, NULL);

    /* Taken before the fork, so that process creation and loading count towards the first picture. */
    double start = now();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(command[0], command);
        /* _exit leaves out the exit handlers and buffers copied from the parent. The parent sees a
           failed exec as a command that ended early. */
        _exit(127);
    }
    double firstFrame = -1;
    int status = 0;
    /* Captures follow one another without a pause, so the time is as fine as one capture takes.
       After 30 s firstFrame stays -1 and the later samples are still taken. */
    while (now() - start < 30) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "frontend-probe: %s ended before showing anything\n", command[0]);
            return 1;
        }
        /* This is the whole screen, so the display must be black at the start: anything else on it
           would count as the game's first picture. */
        XShmGetImage(d, root, image, 0, 0, AllPlanes);
        const unsigned char* row = (const unsigned char*)image->data;
        int found = 0;
        for (int y = 0; y < height && !found; ++y, row += image->bytes_per_line) {
            const unsigned int* px = (const unsigned int*)row;
            for (int x = 0; x < width; ++x) {
                /* The top byte of a 32-bit pixel isn't colour: 0xff000000 is black, 0x00000001 is
                   not. */
                if ((px[x] & 0xffffffu) != 0) {
                    found = 1;
                    break;
                }
            }
        }
        if (found) {
            firstFrame = (now() - start) * 1000.0;
            if (firstFramePpm != NULL) {
                writePpm(firstFramePpm, image, width, height);
            }
            break;
        }
    }
    long ticksPerSecond = sysconf(_SC_CLK_TCK);
    long rss = -1, ticksFrom = -1, ticksTo = -1;
    /* The moments in order: the key or click, the memory sample, the processor stretch. */
    if (clickAt >= 0) {
        /* The click goes first whatever the times: with --click-at 5 and --key-at 3 the key
           follows right after the click. */
        sleepUntil(start + clickAt);
        click(d, clickX, clickY);
    }
    if (keyAt >= 0 && key != NULL) {
        sleepUntil(start + keyAt);
        pressKey(d, key);
    }
    sleepUntil(start + rssAt);
    rss = rssKiB(pid);
    sleepUntil(start + cpuFrom);
    ticksFrom = cpuTicks(pid);
    sleepUntil(start + cpuTo);
    ticksTo = cpuTicks(pid);

    kill(pid, SIGTERM);
    /* Up to 40 waits of 50 ms give the game 2 s to end by itself. In the last round it is killed
       and reaped, and k then reaches 40, which stops the loop before another waitpid. */
    for (int k = 0; k < 40 && waitpid(pid, &status, WNOHANG) != pid; ++k) {
        struct timespec t = {0, 50000000};
        nanosleep(&t, NULL);
        if (k == 39) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    double cpu = -1;
    /* cpu stays -1 if a sample failed or the stretch is empty. 250 ticks at 100 a second over 5 s
       is 50 percent; several busy threads can pass 100. */
    if (ticksFrom >= 0 && ticksTo >= ticksFrom && cpuTo > cpuFrom) {
        cpu = 100.0 * (double)(ticksTo - ticksFrom) / (double)ticksPerSecond / (cpuTo - cpuFrom);
    }
    printf("{\"firstFrameMs\": %.1f, \"rssMiB\": %.1f, \"cpuPercent\": %.1f}\n", firstFrame,
           (double)rss / 1024.0, cpu);
    XShmDetach(d, &shm);
    shmdt(shm.shmaddr);
    XCloseDisplay(d);
    /* Without a picture the JSON line is still printed, with -1 for the first frame, but the exit
       status is 1. */
    return firstFrame < 0 ? 1 : 0;
}
