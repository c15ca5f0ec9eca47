/* The benchmark's own stand-in of the classic RFC library: every system answers at once, runs
 * on Oracle and has three exclusive lock waiters. It exports just the functions that the sensor
 * resolves, keeps no journal and needs nothing beyond the C library, so that a scan against it
 * costs what the sensor itself costs (rfcsim loads the C++ runtime and journals every call).
 *
 * The records are declared here after their layout in src/rfc/api/classic_rfc_api.h, which is
 * C++; the layout checks below hold both sides together. */

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#if defined(_WIN32)
#define QUICK_EXPORT __declspec(dllexport)
#else
#define QUICK_EXPORT __attribute__((visibility("default")))
#endif

typedef uint32_t RfcHandle;

typedef struct {
    char* name;
    uint32_t nameLength;
    uint32_t type;
    uint32_t length;
    void* value;
} RfcParameterEntry;

typedef struct {
    char* name;
    uint32_t nameLength;
    uint32_t type;
    uint32_t lineLength;
    void* table;
    int32_t transferMode;
    int32_t newTable;
} RfcTableEntry;

typedef struct {
    char key[33];
    char status[128];
    char message[256];
    char internalStatus[128];
} RfcErrorRecord;

typedef struct {
    void (*errorHandler)(char* operation);
    void* (*allocator)(void* old, size_t size);
} RfcEnvironmentRecord;

_Static_assert(sizeof(RfcParameterEntry) == 32, "layout of an exporting or importing entry");
_Static_assert(sizeof(RfcTableEntry) == 40, "layout of a table entry");
_Static_assert(sizeof(RfcErrorRecord) == 545, "layout of the error record");

enum { kSystemInfoLength = 200, kHostOffset = 45, kDatabaseOffset = 101, kLockWaiters = 3 };
enum { kLineLength = 276 };

/* The remote function that the next RfcReceive answers. */
enum Call { kNoCall, kSystemInfo, kLockWaiterTable };
static enum Call pendingCall = kNoCall;

typedef struct {
    uint32_t lines;
    char line[kLineLength];
} Table;

static int NameIs(const char* name, const char* expected) {
    return name != NULL && strcmp(name, expected) == 0;
}

static void FillSystemInfo(RfcParameterEntry* importing) {
    for (; importing != NULL && importing->name != NULL; ++importing) {
        if (NameIs(importing->name, "RFCSI_EXPORT") && importing->length >= kSystemInfoLength) {
            char* record = importing->value;
            memset(record, ' ', kSystemInfoLength);
            memcpy(record + kHostOffset, "sapbench", 8);
            memcpy(record + kDatabaseOffset, "ORACLE", 6);
        }
    }
}

static void FillLockWaiters(RfcTableEntry* tables) {
    for (; tables != NULL && tables->name != NULL; ++tables) {
        if (NameIs(tables->name, "EXCLUSIVE_LOCK_WAITERS") && tables->table != NULL) {
            ((Table*)tables->table)->lines = kLockWaiters;
        }
    }
}

QUICK_EXPORT void RfcEnvironment(RfcEnvironmentRecord* environment) {
    (void)environment;
}

QUICK_EXPORT RfcHandle RfcOpen(void* options) {
    (void)options;
    return 1;
}

QUICK_EXPORT RfcHandle RfcOpenEx(char* connectString, void* errorRecord) {
    (void)connectString;
    (void)errorRecord;
    return 1;
}

QUICK_EXPORT int RfcCall(RfcHandle handle, char* function, RfcParameterEntry* exporting,
                         RfcTableEntry* tables) {
    (void)handle;
    (void)exporting;
    (void)tables;
    pendingCall = NameIs(function, "RFC_SYSTEM_INFO")               ? kSystemInfo
                  : NameIs(function, "S_DB_EXCLUSIVE_LOCK_WAITERS") ? kLockWaiterTable
                                                                    : kNoCall;
    return 0;
}

QUICK_EXPORT int RfcReceive(RfcHandle handle, RfcParameterEntry* importing, RfcTableEntry* tables,
                            char** exception) {
    (void)handle;
    (void)exception;
    if (pendingCall == kSystemInfo) {
        FillSystemInfo(importing);
    } else if (pendingCall == kLockWaiterTable) {
        FillLockWaiters(tables);
    }
    pendingCall = kNoCall;
    return 0;
}

QUICK_EXPORT void RfcClose(RfcHandle handle) {
    (void)handle;
}

QUICK_EXPORT int RfcLastError(RfcErrorRecord* record) {
    if (record != NULL) {
        memset(record, 0, sizeof *record);
    }
    return 0;
}

QUICK_EXPORT int RfcInstallStructure(char* name, void* rows, uint32_t count, uint32_t* typeHandle) {
    (void)name;
    (void)rows;
    (void)count;
    if (typeHandle != NULL) {
        *typeHandle = 1;
    }
    return 0;
}

QUICK_EXPORT void* ItCreate(char* name, uint32_t lineLength, uint32_t unused1, uint32_t unused2) {
    (void)name;
    (void)lineLength;
    (void)unused1;
    (void)unused2;
    return calloc(1, sizeof(Table));
}

QUICK_EXPORT uint32_t ItFill(void* table) {
    return table != NULL ? ((Table*)table)->lines : 0;
}

QUICK_EXPORT void* ItGetLine(void* table, uint32_t lineNumber) {
    Table* lines = table;
    return lines != NULL && lineNumber >= 1 && lineNumber <= lines->lines ? lines->line : NULL;
}

QUICK_EXPORT int ItDelete(void* table) {
    free(table);
    return 0;
}
