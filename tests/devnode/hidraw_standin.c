// hidraw_standin: device nodes that answer like the kernel's hidraw over usbhid, served by
// FUSE, so that tests can run the real HID path (hidapi, udev, file permissions) without
// hardware. Each node is a regular file of the mount whose ioctls, read, write and poll
// behave as those of /dev/hidrawN; bind it over a /dev/hidrawN of a private /dev.
//
// Usage: hidraw_standin [--mode OCTAL] [--name TEXT] MOUNTPOINT NODE...
//   NODE is NAME:BUS:VENDOR:PRODUCT:DESCRIPTOR, numbers and the report descriptor in hex,
//   e.g. hidraw0:3:258a:1ff0:0600ff0901a10185031500...c0
//   --mode gives the nodes' permission bits (default 0666); they belong to root.
// Prints "ready" on standard output once mounted; unmounts on SIGTERM or SIGINT.
//
// The device side, as a mouse that stores what it is given:
//   - a set of a feature report the descriptor declares, at exactly its declared length
//     (report ID byte included), stores the bytes for that report; any other length stalls;
//   - a get answers the last stored bytes (zeros after the ID before any set), cut to the
//     smaller of the requested and the declared length, and returns that byte count, as
//     usbhid does for a device that sends less than asked for;
//   - a report ID the descriptor does not declare stalls (EPIPE).
// After an unplug every call fails as on a removed hidraw device: ioctl, write and open
// with ENODEV, read with EIO, poll with POLLHUP | POLLERR; handles opened before stay dead
// after a replug. Stored reports survive unplugging, like the mouse's own memory.
//
// ctl/ beside the nodes steers and observes them (root only):
//   ctl/plugged    reads "1" or "0"; write 0 to unplug every node, 1 to plug them back in
//   ctl/unplug_at  write N: the Nth feature request from now on finds the device unplugged
//                  (0 cancels); reads what is left
//   ctl/unplug_after  write N: the device is unplugged once the Nth feature request from now
//                  on has been answered
//   ctl/preload    write "NAME HEX" lines: stores feature reports as if they had been set
//   ctl/input      write "NAME HEX" lines: an input report for every open handle of NAME
//   ctl/log        one line per feature request: "SET|GET NAME LENGTH RESULT HEX", RESULT a
//                  byte count or an errno name, HEX the bytes given (set) or returned (get);
//                  any write clears it
//   ctl/opens      "NAME COUNT" per node: the handles open now

#define FUSE_USE_VERSION 35
#define _GNU_SOURCE

#include <fuse_lowlevel.h>

#include <errno.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#define MAX_NODES 8
#define MAX_DESCRIPTOR 4096
#define MAX_REPORT 16384 /* HID_MAX_BUFFER_SIZE */

enum { INO_ROOT = 1, INO_CTL = 2, INO_CTL_FIRST = 3, INO_NODE_FIRST = 32 };
enum {
    CTL_PLUGGED,
    CTL_UNPLUG_AT,
    CTL_UNPLUG_AFTER,
    CTL_PRELOAD,
    CTL_INPUT,
    CTL_LOG,
    CTL_OPENS,
    CTL_COUNT
};
static const char* const ctl_names[CTL_COUNT] = {"plugged", "unplug_at", "unplug_after", "preload",
                                                 "input",   "log",       "opens"};

struct input_report {
    struct input_report* next;
    size_t length;
    unsigned char bytes[];
};

struct node;

// One open of a node, like one struct hidraw_list of the kernel.
struct handle {
    struct handle* next;
    struct node* node;
    unsigned generation;
    struct input_report* queue;
    fuse_req_t pending_read; // a blocking read waiting for a report
    size_t pending_size;
    struct fuse_pollhandle* poll;
};

struct node {
    char name[32];
    uint32_t bus;
    uint16_t vendor;
    uint16_t product;
    unsigned char descriptor[MAX_DESCRIPTOR];
    size_t descriptor_length;
    size_t feature_length[256]; // by report ID, ID byte included; 0: not declared
    unsigned char* stored[256];
    int open_count;
};

static struct node nodes[MAX_NODES];
static int node_count;
static mode_t node_mode = 0666;
static const char* raw_name = "Stand-in Mouse";
static int plugged = 1;
static unsigned generation; // raised by every unplug
static long unplug_countdown;
static long unplug_after_countdown;
static struct handle* handles;
static char* log_text;
static size_t log_length;

// --- small helpers -------------------------------------------------------------------------

static void log_append(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char* line = NULL;
    const int n = vasprintf(&line, format, args);
    va_end(args);
    if (n < 0)
        return;
    char* grown = realloc(log_text, log_length + (size_t)n + 1);
    if (grown) {
        memcpy(grown + log_length, line, (size_t)n + 1);
        log_text = grown;
        log_length += (size_t)n;
    }
    free(line);
}

static void log_bytes(const unsigned char* bytes, size_t length)
{
    static const char digits[] = "0123456789abcdef";
    char* grown = realloc(log_text, log_length + 2 * length + 2);
    if (!grown)
        return;
    log_text = grown;
    for (size_t i = 0; i < length; ++i) {
        log_text[log_length++] = digits[bytes[i] >> 4];
        log_text[log_length++] = digits[bytes[i] & 15];
    }
    log_text[log_length++] = '\n';
    log_text[log_length] = '\0';
}

static const char* errno_name(int error)
{
    switch (error) {
    case ENODEV:
        return "ENODEV";
    case EPIPE:
        return "EPIPE";
    case EINVAL:
        return "EINVAL";
    default:
        return "EIO";
    }
}

static int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes hex digits up to the end of `text` or a space; -1 on odd or bad digits.
static long parse_hex(const char* text, size_t length, unsigned char* out, size_t capacity)
{
    if (length % 2 != 0 || length / 2 > capacity)
        return -1;
    for (size_t i = 0; i < length; i += 2) {
        const int high = hex_value(text[i]);
        const int low = hex_value(text[i + 1]);
        if (high < 0 || low < 0)
            return -1;
        out[i / 2] = (unsigned char)(high << 4 | low);
    }
    return (long)(length / 2);
}

static struct node* find_node(const char* name, size_t length)
{
    for (int i = 0; i < node_count; ++i)
        if (strlen(nodes[i].name) == length && memcmp(nodes[i].name, name, length) == 0)
            return &nodes[i];
    return NULL;
}

static int handle_dead(const struct handle* h)
{
    return !plugged || h->generation != generation;
}

// --- the report descriptor -------------------------------------------------------------------

// Adds up the feature bits per report ID (short items only; long items are skipped).
static int parse_descriptor(struct node* n)
{
    uint32_t stack_size[4], stack_count[4], stack_id[4];
    int depth = 0;
    uint32_t report_size = 0, report_count = 0, report_id = 0;
    size_t bits[256] = {0};
    size_t i = 0;
    while (i < n->descriptor_length) {
        const unsigned char prefix = n->descriptor[i];
        if (prefix == 0xFE) {
            if (i + 2 >= n->descriptor_length)
                return -1;
            i += 3u + n->descriptor[i + 1];
            continue;
        }
        size_t size = prefix & 3u;
        if (size == 3)
            size = 4;
        if (i + 1 + size > n->descriptor_length)
            return -1;
        uint32_t value = 0;
        for (size_t b = 0; b < size; ++b)
            value |= (uint32_t)n->descriptor[i + 1 + b] << (8 * b);
        const unsigned type = (prefix >> 2) & 3u;
        const unsigned tag = prefix >> 4;
        if (type == 1) {
            if (tag == 7)
                report_size = value;
            else if (tag == 9)
                report_count = value;
            else if (tag == 8) {
                if (value == 0 || value > 255)
                    return -1;
                report_id = value;
            } else if (tag == 10 && depth < 4) {
                stack_size[depth] = report_size;
                stack_count[depth] = report_count;
                stack_id[depth++] = report_id;
            } else if (tag == 11 && depth > 0) {
                report_size = stack_size[--depth];
                report_count = stack_count[depth];
                report_id = stack_id[depth];
            }
        } else if (type == 0 && tag == 11) {
            bits[report_id] += (size_t)report_size * report_count;
            if (bits[report_id] > 8 * (MAX_REPORT - 1))
                return -1;
        }
        i += 1 + size;
    }
    for (int id = 0; id < 256; ++id) {
        if (bits[id] == 0)
            continue;
        n->feature_length[id] = (bits[id] + 7) / 8 + 1;
        n->stored[id] = calloc(1, n->feature_length[id]);
        if (!n->stored[id])
            return -1;
        n->stored[id][0] = (unsigned char)id;
    }
    return 0;
}

// --- plugging and input ----------------------------------------------------------------------

static void wake(struct handle* h)
{
    if (h->poll) {
        fuse_lowlevel_notify_poll(h->poll);
        fuse_pollhandle_destroy(h->poll);
        h->poll = NULL;
    }
}

static void answer_pending_read(struct handle* h)
{
    if (!h->pending_read)
        return;
    if (handle_dead(h)) {
        fuse_reply_err(h->pending_read, EIO);
    } else if (h->queue) {
        struct input_report* report = h->queue;
        h->queue = report->next;
        const size_t n = report->length < h->pending_size ? report->length : h->pending_size;
        fuse_reply_buf(h->pending_read, (const char*)report->bytes, n);
        free(report);
    } else {
        return;
    }
    h->pending_read = NULL;
}

static void unplug(void)
{
    plugged = 0;
    ++generation;
    for (struct handle* h = handles; h; h = h->next) {
        answer_pending_read(h);
        wake(h);
    }
}

static int queue_input(struct node* n, const unsigned char* bytes, size_t length)
{
    for (struct handle* h = handles; h; h = h->next) {
        if (h->node != n || handle_dead(h))
            continue;
        struct input_report* report = malloc(sizeof *report + length);
        if (!report)
            return -ENOMEM;
        report->next = NULL;
        report->length = length;
        memcpy(report->bytes, bytes, length);
        struct input_report** tail = &h->queue;
        while (*tail)
            tail = &(*tail)->next;
        *tail = report;
        answer_pending_read(h);
        wake(h);
    }
    return 0;
}

// --- feature reports -------------------------------------------------------------------------

// A feature request counts towards ctl/unplug_at before it is served.
static void count_feature_request(void)
{
    if (unplug_countdown > 0 && --unplug_countdown == 0)
        unplug();
}

// And towards ctl/unplug_after once it has been answered.
static void count_answered_request(void)
{
    if (unplug_after_countdown > 0 && --unplug_after_countdown == 0 && plugged)
        unplug();
}

static void set_feature(fuse_req_t req, struct handle* h, const unsigned char* in, size_t count)
{
    struct node* n = h->node;
    count_feature_request();
    int error = 0;
    if (handle_dead(h))
        error = ENODEV;
    else if (count < 2)
        error = EINVAL;
    else if (n->feature_length[in[0]] == 0 || count != n->feature_length[in[0]])
        error = EPIPE;
    if (error) {
        log_append("SET %s %zu %s ", n->name, count, errno_name(error));
    } else {
        log_append("SET %s %zu %zu ", n->name, count, count);
        memcpy(n->stored[in[0]], in, count);
    }
    log_bytes(in, count);
    if (error)
        fuse_reply_err(req, error);
    else
        fuse_reply_ioctl(req, (int)count, NULL, 0);
    count_answered_request();
}

static void get_feature(fuse_req_t req, struct handle* h, const unsigned char* in, size_t count)
{
    struct node* n = h->node;
    count_feature_request();
    int error = 0;
    if (handle_dead(h))
        error = ENODEV;
    else if (count < 2)
        error = EINVAL;
    else if (n->feature_length[in[0]] == 0)
        error = EPIPE;
    if (error) {
        log_append("GET %s %zu %s ", n->name, count, errno_name(error));
        log_bytes(in, count > 0 ? 1 : 0);
        fuse_reply_err(req, error);
        count_answered_request();
        return;
    }
    const size_t declared = n->feature_length[in[0]];
    const size_t moved = count < declared ? count : declared;
    log_append("GET %s %zu %zu ", n->name, count, moved);
    log_bytes(n->stored[in[0]], moved);
    fuse_reply_ioctl(req, (int)moved, n->stored[in[0]], moved);
    count_answered_request();
}

static void reply_string(fuse_req_t req, const char* text, size_t room)
{
    size_t length = strlen(text) + 1;
    if (length > room)
        length = room;
    fuse_reply_ioctl(req, (int)length, text, length);
}

// HIDIOCGRDESC's size field is input, but the command is encoded read-only, so the kernel
// hands it to a FUSE server only through the caller's memory.
static void get_descriptor(fuse_req_t req, const struct node* n, void* arg)
{
    uint32_t size = 0;
    struct iovec local = {&size, sizeof size};
    struct iovec remote = {arg, sizeof size};
    if (process_vm_readv(fuse_req_ctx(req)->pid, &local, 1, &remote, 1, 0) != sizeof size) {
        fuse_reply_err(req, EFAULT);
        return;
    }
    if (size > MAX_DESCRIPTOR - 1) {
        fuse_reply_err(req, EINVAL);
        return;
    }
    static struct hidraw_report_descriptor reply;
    const size_t n_bytes = size < n->descriptor_length ? size : n->descriptor_length;
    reply.size = size;
    memcpy(reply.value, n->descriptor, n_bytes);
    fuse_reply_ioctl(req, 0, &reply, offsetof(struct hidraw_report_descriptor, value) + n_bytes);
}

static void op_ioctl(fuse_req_t req, fuse_ino_t ino, unsigned int cmd, void* arg,
                     struct fuse_file_info* fi, unsigned flags, const void* in_buf, size_t in_size,
                     size_t out_size)
{
    (void)flags;
    (void)out_size;
    if (ino < INO_NODE_FIRST) {
        fuse_reply_err(req, ENOTTY);
        return;
    }
    struct handle* h = (struct handle*)(uintptr_t)fi->fh;
    const struct node* n = h->node;
    if (_IOC_TYPE(cmd) != 'H') {
        fuse_reply_err(req, ENOTTY);
        return;
    }
    const size_t size = _IOC_SIZE(cmd);
    const unsigned number = _IOC_NR(cmd);
    // Feature requests are counted and logged even on a dead handle.
    if (number != 0x06 && number != 0x07 && handle_dead(h)) {
        fuse_reply_err(req, ENODEV);
        return;
    }
    switch (number) {
    case 0x01: {
        const int length = (int)n->descriptor_length;
        fuse_reply_ioctl(req, 0, &length, sizeof length);
        return;
    }
    case 0x02:
        get_descriptor(req, n, arg);
        return;
    case 0x03: {
        const struct hidraw_devinfo info = {n->bus, (int16_t)n->vendor, (int16_t)n->product};
        fuse_reply_ioctl(req, 0, &info, sizeof info);
        return;
    }
    case 0x04:
        reply_string(req, raw_name, size);
        return;
    case 0x05: {
        char phys[64];
        snprintf(phys, sizeof phys, "standin/%s", n->name);
        reply_string(req, phys, size);
        return;
    }
    case 0x06:
        set_feature(req, h, in_buf, in_size < size ? in_size : size);
        return;
    case 0x07:
        get_feature(req, h, in_buf, in_size < size ? in_size : size);
        return;
    case 0x08:
        reply_string(req, "", size);
        return;
    default:
        fuse_reply_err(req, ENOTTY);
        return;
    }
}

// --- the file system -------------------------------------------------------------------------

static int fill_attr(fuse_ino_t ino, struct stat* st)
{
    memset(st, 0, sizeof *st);
    st->st_ino = ino;
    st->st_uid = 0;
    st->st_gid = 0;
    if (ino == INO_ROOT || ino == INO_CTL) {
        st->st_mode = S_IFDIR | 0755;
        st->st_nlink = 2;
    } else if (ino >= INO_CTL_FIRST && ino < INO_CTL_FIRST + CTL_COUNT) {
        st->st_mode = S_IFREG | 0600;
        st->st_nlink = 1;
    } else if (ino >= INO_NODE_FIRST && ino < (fuse_ino_t)(INO_NODE_FIRST + node_count)) {
        st->st_mode = S_IFREG | node_mode;
        st->st_nlink = 1;
    } else {
        return -1;
    }
    return 0;
}

static void reply_entry(fuse_req_t req, fuse_ino_t ino)
{
    struct fuse_entry_param e;
    memset(&e, 0, sizeof e);
    e.ino = ino;
    fill_attr(ino, &e.attr);
    fuse_reply_entry(req, &e);
}

static void op_lookup(fuse_req_t req, fuse_ino_t parent, const char* name)
{
    if (parent == INO_ROOT) {
        if (strcmp(name, "ctl") == 0) {
            reply_entry(req, INO_CTL);
            return;
        }
        for (int i = 0; i < node_count; ++i)
            if (strcmp(name, nodes[i].name) == 0) {
                reply_entry(req, INO_NODE_FIRST + (fuse_ino_t)i);
                return;
            }
    } else if (parent == INO_CTL) {
        for (int i = 0; i < CTL_COUNT; ++i)
            if (strcmp(name, ctl_names[i]) == 0) {
                reply_entry(req, INO_CTL_FIRST + (fuse_ino_t)i);
                return;
            }
    }
    fuse_reply_err(req, ENOENT);
}

static void op_getattr(fuse_req_t req, fuse_ino_t ino, struct fuse_file_info* fi)
{
    (void)fi;
    struct stat st;
    if (fill_attr(ino, &st) != 0)
        fuse_reply_err(req, ENOENT);
    else
        fuse_reply_attr(req, &st, 0);
}

// Truncating ctl/log (an open with O_TRUNC) clears it.
static void op_setattr(fuse_req_t req, fuse_ino_t ino, struct stat* attr, int to_set,
                       struct fuse_file_info* fi)
{
    (void)attr;
    (void)fi;
    if (ino == INO_CTL_FIRST + CTL_LOG && (to_set & FUSE_SET_ATTR_SIZE))
        log_length = 0;
    op_getattr(req, ino, NULL);
}

static void add_entry(fuse_req_t req, char* buf, size_t size, size_t* used, const char* name,
                      fuse_ino_t ino)
{
    struct stat st;
    fill_attr(ino, &st);
    const size_t need = fuse_add_direntry(req, NULL, 0, name, NULL, 0);
    if (*used + need <= size)
        fuse_add_direntry(req, buf + *used, size - *used, name, &st, (off_t)(*used + need));
    *used += need;
}

static void op_readdir(fuse_req_t req, fuse_ino_t ino, size_t size, off_t off,
                       struct fuse_file_info* fi)
{
    (void)fi;
    if (ino != INO_ROOT && ino != INO_CTL) {
        fuse_reply_err(req, ENOTDIR);
        return;
    }
    size_t total = 0;
    char* buf = calloc(1, 65536);
    if (!buf) {
        fuse_reply_err(req, ENOMEM);
        return;
    }
    add_entry(req, buf, 65536, &total, ".", ino);
    add_entry(req, buf, 65536, &total, "..", INO_ROOT);
    if (ino == INO_ROOT) {
        add_entry(req, buf, 65536, &total, "ctl", INO_CTL);
        for (int i = 0; i < node_count; ++i)
            add_entry(req, buf, 65536, &total, nodes[i].name, INO_NODE_FIRST + (fuse_ino_t)i);
    } else {
        for (int i = 0; i < CTL_COUNT; ++i)
            add_entry(req, buf, 65536, &total, ctl_names[i], INO_CTL_FIRST + (fuse_ino_t)i);
    }
    if ((size_t)off < total) {
        const size_t n = total - (size_t)off < size ? total - (size_t)off : size;
        fuse_reply_buf(req, buf + off, n);
    } else {
        fuse_reply_buf(req, NULL, 0);
    }
    free(buf);
}

// A ctl file's text as of its opening.
static char* ctl_text(int which)
{
    char* text = NULL;
    switch (which) {
    case CTL_PLUGGED:
        return asprintf(&text, "%d\n", plugged) < 0 ? NULL : text;
    case CTL_UNPLUG_AT:
        return asprintf(&text, "%ld\n", unplug_countdown) < 0 ? NULL : text;
    case CTL_UNPLUG_AFTER:
        return asprintf(&text, "%ld\n", unplug_after_countdown) < 0 ? NULL : text;
    case CTL_LOG:
        return strndup(log_text ? log_text : "", log_length);
    case CTL_OPENS: {
        size_t length = 0;
        FILE* out = open_memstream(&text, &length);
        if (!out)
            return NULL;
        for (int i = 0; i < node_count; ++i)
            fprintf(out, "%s %d\n", nodes[i].name, nodes[i].open_count);
        fclose(out);
        return text;
    }
    default:
        return strdup("");
    }
}

static void op_open(fuse_req_t req, fuse_ino_t ino, struct fuse_file_info* fi)
{
    // Without direct_io, reads are served from the page cache and return nothing.
    fi->direct_io = 1;
    fi->nonseekable = 1;
    if (ino >= INO_CTL_FIRST && ino < INO_CTL_FIRST + CTL_COUNT) {
        char* text = ctl_text((int)(ino - INO_CTL_FIRST));
        if (!text) {
            fuse_reply_err(req, ENOMEM);
            return;
        }
        fi->fh = (uintptr_t)text;
        fuse_reply_open(req, fi);
        return;
    }
    if (ino < INO_NODE_FIRST || ino >= (fuse_ino_t)(INO_NODE_FIRST + node_count)) {
        fuse_reply_err(req, EISDIR);
        return;
    }
    if (!plugged) {
        fuse_reply_err(req, ENODEV);
        return;
    }
    struct handle* h = calloc(1, sizeof *h);
    if (!h) {
        fuse_reply_err(req, ENOMEM);
        return;
    }
    h->node = &nodes[ino - INO_NODE_FIRST];
    h->generation = generation;
    h->next = handles;
    handles = h;
    ++h->node->open_count;
    fi->fh = (uintptr_t)h;
    fuse_reply_open(req, fi);
}

static void op_release(fuse_req_t req, fuse_ino_t ino, struct fuse_file_info* fi)
{
    if (ino < INO_NODE_FIRST) {
        free((char*)(uintptr_t)fi->fh);
        fuse_reply_err(req, 0);
        return;
    }
    struct handle* h = (struct handle*)(uintptr_t)fi->fh;
    for (struct handle** link = &handles; *link; link = &(*link)->next)
        if (*link == h) {
            *link = h->next;
            break;
        }
    --h->node->open_count;
    if (h->pending_read)
        fuse_reply_err(h->pending_read, EIO);
    if (h->poll)
        fuse_pollhandle_destroy(h->poll);
    while (h->queue) {
        struct input_report* next = h->queue->next;
        free(h->queue);
        h->queue = next;
    }
    free(h);
    fuse_reply_err(req, 0);
}

static void interrupt_read(fuse_req_t req, void* data)
{
    struct handle* h = data;
    if (h->pending_read == req) {
        h->pending_read = NULL;
        fuse_reply_err(req, EINTR);
    }
}

static void op_read(fuse_req_t req, fuse_ino_t ino, size_t size, off_t off,
                    struct fuse_file_info* fi)
{
    if (ino < INO_NODE_FIRST) {
        const char* text = (const char*)(uintptr_t)fi->fh;
        const size_t length = strlen(text);
        if ((size_t)off >= length)
            fuse_reply_buf(req, NULL, 0);
        else
            fuse_reply_buf(req, text + off,
                           length - (size_t)off < size ? length - (size_t)off : size);
        return;
    }
    struct handle* h = (struct handle*)(uintptr_t)fi->fh;
    if (handle_dead(h)) {
        fuse_reply_err(req, EIO);
        return;
    }
    if (!h->queue && (fi->flags & O_NONBLOCK)) {
        fuse_reply_err(req, EAGAIN);
        return;
    }
    if (h->pending_read) {
        fuse_reply_err(req, EBUSY);
        return;
    }
    h->pending_read = req;
    h->pending_size = size;
    fuse_req_interrupt_func(req, interrupt_read, h);
    answer_pending_read(h);
}

// Applies "NAME HEX" lines to the stored reports (preload) or the input queues (input).
static int apply_lines(int which, const char* text, size_t length)
{
    static unsigned char bytes[MAX_REPORT];
    size_t start = 0;
    while (start < length) {
        size_t end = start;
        while (end < length && text[end] != '\n')
            ++end;
        const char* line = text + start;
        const size_t line_length = end - start;
        start = end + 1;
        if (line_length == 0)
            continue;
        const char* space = memchr(line, ' ', line_length);
        if (!space)
            return -EINVAL;
        struct node* n = find_node(line, (size_t)(space - line));
        const long count =
            parse_hex(space + 1, line_length - (size_t)(space + 1 - line), bytes, sizeof bytes);
        if (!n || count < 1)
            return -EINVAL;
        if (which == CTL_PRELOAD) {
            if (n->feature_length[bytes[0]] != (size_t)count)
                return -EINVAL;
            memcpy(n->stored[bytes[0]], bytes, (size_t)count);
        } else {
            const int error = queue_input(n, bytes, (size_t)count);
            if (error)
                return error;
        }
    }
    return 0;
}

static void op_write(fuse_req_t req, fuse_ino_t ino, const char* buf, size_t size, off_t off,
                     struct fuse_file_info* fi)
{
    (void)off;
    if (ino >= INO_NODE_FIRST) {
        struct handle* h = (struct handle*)(uintptr_t)fi->fh;
        if (handle_dead(h)) {
            fuse_reply_err(req, ENODEV);
            return;
        }
        log_append("WRITE %s %zu %zu ", h->node->name, size, size);
        log_bytes((const unsigned char*)buf, size);
        fuse_reply_write(req, size);
        return;
    }
    int error = 0;
    char text[32];
    const size_t n = size < sizeof text - 1 ? size : sizeof text - 1;
    memcpy(text, buf, n);
    text[n] = '\0';
    switch (ino - INO_CTL_FIRST) {
    case CTL_PLUGGED:
        if (text[0] == '0') {
            if (plugged)
                unplug();
        } else if (text[0] == '1') {
            plugged = 1;
        } else {
            error = EINVAL;
        }
        break;
    case CTL_UNPLUG_AT:
    case CTL_UNPLUG_AFTER: {
        char* end = NULL;
        const long value = strtol(text, &end, 10);
        if (end == text || value < 0)
            error = EINVAL;
        else if (ino - INO_CTL_FIRST == CTL_UNPLUG_AT)
            unplug_countdown = value;
        else
            unplug_after_countdown = value;
        break;
    }
    case CTL_PRELOAD:
    case CTL_INPUT:
        error = -apply_lines((int)(ino - INO_CTL_FIRST), buf, size);
        break;
    case CTL_LOG:
        log_length = 0;
        break;
    default:
        error = EACCES;
        break;
    }
    if (error)
        fuse_reply_err(req, error);
    else
        fuse_reply_write(req, size);
}

static void op_poll(fuse_req_t req, fuse_ino_t ino, struct fuse_file_info* fi,
                    struct fuse_pollhandle* ph)
{
    if (ino < INO_NODE_FIRST) {
        if (ph)
            fuse_pollhandle_destroy(ph);
        fuse_reply_poll(req, POLLIN | POLLRDNORM | POLLOUT | POLLWRNORM);
        return;
    }
    struct handle* h = (struct handle*)(uintptr_t)fi->fh;
    unsigned events = POLLOUT | POLLWRNORM;
    if (h->queue)
        events |= POLLIN | POLLRDNORM;
    if (handle_dead(h))
        events |= POLLERR | POLLHUP;
    if (ph) {
        if (h->poll)
            fuse_pollhandle_destroy(h->poll);
        h->poll = ph;
    }
    fuse_reply_poll(req, events);
}

static const struct fuse_lowlevel_ops operations = {
    .lookup = op_lookup,
    .getattr = op_getattr,
    .setattr = op_setattr,
    .readdir = op_readdir,
    .open = op_open,
    .release = op_release,
    .read = op_read,
    .write = op_write,
    .ioctl = op_ioctl,
    .poll = op_poll,
};

// --- start-up --------------------------------------------------------------------------------

static int parse_node(const char* text, struct node* n)
{
    char name[32];
    unsigned bus, vendor, product;
    int consumed = 0;
    if (sscanf(text, "%31[^:]:%x:%x:%x:%n", name, &bus, &vendor, &product, &consumed) != 4 ||
        consumed == 0 || vendor > 0xFFFF || product > 0xFFFF)
        return -1;
    snprintf(n->name, sizeof n->name, "%s", name);
    n->bus = bus;
    n->vendor = (uint16_t)vendor;
    n->product = (uint16_t)product;
    const long length =
        parse_hex(text + consumed, strlen(text + consumed), n->descriptor, sizeof n->descriptor);
    if (length < 1)
        return -1;
    n->descriptor_length = (size_t)length;
    return parse_descriptor(n);
}

static int usage(void)
{
    fprintf(stderr, "usage: hidraw_standin [--mode OCTAL] [--name TEXT] MOUNTPOINT "
                    "NAME:BUS:VENDOR:PRODUCT:DESCRIPTOR...\n");
    return 2;
}

int main(int argc, char** argv)
{
    int i = 1;
    for (; i + 1 < argc && strncmp(argv[i], "--", 2) == 0; i += 2) {
        if (strcmp(argv[i], "--mode") == 0)
            node_mode = (mode_t)strtoul(argv[i + 1], NULL, 8) & 07777;
        else if (strcmp(argv[i], "--name") == 0)
            raw_name = argv[i + 1];
        else
            return usage();
    }
    if (argc - i < 2 || argc - i - 1 > MAX_NODES)
        return usage();
    const char* mountpoint = argv[i++];
    for (; i < argc; ++i) {
        if (parse_node(argv[i], &nodes[node_count]) != 0) {
            fprintf(stderr, "hidraw_standin: bad node '%s'\n", argv[i]);
            return 2;
        }
        ++node_count;
    }

    char* fuse_argv[] = {argv[0], "-o", "allow_other,default_permissions,fsname=hidraw_standin",
                         NULL};
    struct fuse_args args = FUSE_ARGS_INIT(3, fuse_argv);
    struct fuse_session* session = fuse_session_new(&args, &operations, sizeof operations, NULL);
    if (!session)
        return 1;
    int status = 1;
    if (fuse_set_signal_handlers(session) == 0) {
        if (fuse_session_mount(session, mountpoint) == 0) {
            printf("ready\n");
            fflush(stdout);
            status = fuse_session_loop(session) == 0 ? 0 : 1;
            fuse_session_unmount(session);
        }
        fuse_remove_signal_handlers(session);
    }
    fuse_session_destroy(session);
    return status;
}
