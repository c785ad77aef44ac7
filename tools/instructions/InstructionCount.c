/* A qemu plug-in that counts the aarch64 instructions a program executes and prints at its exit
 * "instructions N simd-fp N load-store N divides N": all of them, those on the floating-point and
 * Advanced SIMD pipes, loads and stores, and vector divides (which most cores do not pipeline).
 * Debian's qemu-user takes plug-ins but ships neither its own counting ones nor the plug-in
 * header, so the few entry points used are declared here as qemu 7 exports them (plug-in
 * interface version 1).
 *   qemu-aarch64 -plugin instruction-count.so -d plugin -D LOG PROGRAM... */

#include <inttypes.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

typedef uint64_t qemu_plugin_id_t;
typedef struct qemu_info_t qemu_info_t;
struct qemu_plugin_tb;
struct qemu_plugin_insn;
enum qemu_plugin_op
{
    QEMU_PLUGIN_INLINE_ADD_U64
};

void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id,
                                           void (*cb)(qemu_plugin_id_t, struct qemu_plugin_tb*));
void qemu_plugin_register_vcpu_tb_exec_inline(struct qemu_plugin_tb* tb, enum qemu_plugin_op op,
                                              void* ptr, uint64_t imm);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb* tb);
struct qemu_plugin_insn* qemu_plugin_tb_get_insn(const struct qemu_plugin_tb* tb, size_t idx);
const void* qemu_plugin_insn_data(const struct qemu_plugin_insn* insn);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, void (*cb)(qemu_plugin_id_t, void*),
                                    void* userdata);
void qemu_plugin_outs(const char* string);

__attribute__((visibility("default"))) int qemu_plugin_version = 1;

enum
{
    all,
    simdFp,
    loadStore,
    divides,
    kinds
};
/* One set of counters: the programs counted run one thread. */
static uint64_t executed[kinds];

/* The encoding's top-level groups (op0, bits 28 to 25) and the vector FDIV. */
static void classify(uint32_t insn, uint64_t* counts)
{
    const uint32_t op0 = (insn >> 25) & 0xf;
    ++counts[all];
    if ((op0 & 0x7) == 0x7)
        ++counts[simdFp];
    if ((op0 & 0x5) == 0x4)
        ++counts[loadStore];
    if ((insn & 0xbfa0fc00) == 0x2e20fc00)
        ++counts[divides];
}

/* Each block, when translated, adds its counts to the counters whenever it runs. */
static void translated(qemu_plugin_id_t id, struct qemu_plugin_tb* tb)
{
    (void)id;
    uint64_t counts[kinds] = {0};
    for (size_t i = 0; i < qemu_plugin_tb_n_insns(tb); ++i)
    {
        uint32_t insn;
        memcpy(&insn, qemu_plugin_insn_data(qemu_plugin_tb_get_insn(tb, i)), sizeof insn);
        classify(insn, counts);
    }
    for (int k = 0; k < kinds; ++k)
        if (counts[k] != 0)
            qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &executed[k],
                                                     counts[k]);
}

static void finished(qemu_plugin_id_t id, void* userdata)
{
    (void)id;
    (void)userdata;
    char line[160];
    snprintf(line, sizeof line,
             "instructions %" PRIu64 " simd-fp %" PRIu64 " load-store %" PRIu64 " divides %" PRIu64
             "\n",
             executed[all], executed[simdFp], executed[loadStore], executed[divides]);
    qemu_plugin_outs(line);
}

__attribute__((visibility("default"))) int
qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info, int argc, char** argv)
{
    (void)info;
    (void)argc;
    (void)argv;
    qemu_plugin_register_vcpu_tb_trans_cb(id, translated);
    qemu_plugin_register_atexit_cb(id, finished, NULL);
    return 0;
}
