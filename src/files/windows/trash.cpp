// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/trash.h"

#include "files/folderfiles.h"
#include "files/windows/recyclebin.h"
#include "files/windows/systemio.h"

#include <QFile>

#include <atomic>

namespace files {

namespace {

RecycleShell chosenShell = nullptr;

// Told of every delete before the shell does it: one that would not go to
// the Recycle Bin (its flags lack TSF_DELETE_RECYCLE_IF_POSSIBLE: a network
// drive, a stick, a bin that is full or turned off) is refused, so nothing is
// ever deleted for good.
// A COM object: released through Release, never deleted through the
// interface, whose destructor is not virtual.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class RecycleOnly final : public IFileOperationProgressSink {
public:
    bool asked = false;   // a delete came to the sink
    bool refused = false; // and it would not have been recycled

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (riid == IID_IUnknown || riid == IID_IFileOperationProgressSink) {
            *object = static_cast<IFileOperationProgressSink*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the caller's stack for the one operation.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }

    HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD flags, IShellItem*) override {
        asked = true;
        if (flags & TSF_DELETE_RECYCLE_IF_POSSIBLE)
            return S_OK;
        refused = true;
        return HRESULT_FROM_WIN32(ERROR_CANCELLED);
    }

    HRESULT STDMETHODCALLTYPE StartOperations() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FinishOperations(HRESULT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreRenameItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostRenameItem(DWORD, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT,
                                           IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT,
                                           IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD, IShellItem*, HRESULT, IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreNewItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostNewItem(DWORD, IShellItem*, LPCWSTR, LPCWSTR, DWORD, HRESULT,
                                          IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UpdateProgress(UINT, UINT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResetTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PauseTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResumeTimer() override { return S_OK; }

private:
    std::atomic<ULONG> references_{1};
};
#pragma GCC diagnostic pop

HRESULT systemShell(const std::wstring& path, IFileOperationProgressSink* sink) {
    IFileOperation* operation = nullptr;
    HRESULT result =
        ::CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_IFileOperation, (void**)&operation);
    if (FAILED(result))
        return result;
    IShellItem* item = nullptr;
    result = operation->SetOperationFlags(FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI | FOF_ALLOWUNDO |
                                          FOFX_RECYCLEONDELETE | FOFX_EARLYFAILURE);
    if (SUCCEEDED(result))
        result = ::SHCreateItemFromParsingName(path.c_str(), nullptr, IID_IShellItem, (void**)&item);
    if (SUCCEEDED(result))
        result = operation->DeleteItem(item, sink);
    if (SUCCEEDED(result))
        result = operation->PerformOperations();
    BOOL aborted = FALSE;
    if (SUCCEEDED(result) && SUCCEEDED(operation->GetAnyOperationsAborted(&aborted)) && aborted)
        result = HRESULT_FROM_WIN32(ERROR_CANCELLED);
    if (item)
        item->Release();
    operation->Release();
    return result;
}

TrashResult notTrashed(QString reason) { return TrashResult::failure(std::move(reason)); }

} // namespace

void setRecycleShell(RecycleShell shell) { chosenShell = shell; }

bool underWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

TrashResult moveToTrash(const NativeName& path) {
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFullPathNameW(path.c_str(), DWORD(full.size()), full.data(), nullptr);
        if (length == 0)
            return notTrashed(systemReason(::GetLastError()));
        if (length < full.size()) {
            full.resize(length);
            break;
        }
        full.resize(length + 1);
    }
    const RecycleShell shell = chosenShell ? chosenShell : systemShell;
    if (!chosenShell && underWine())
        return notTrashed(
            QStringLiteral("the Recycle Bin of Wine deletes files for good, so the file is kept"));
    // The shell's objects want COM on this thread; it is left as it was found.
    const HRESULT initialised = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    RecycleOnly sink;
    const HRESULT result = shell(full, &sink);
    if (SUCCEEDED(initialised))
        ::CoUninitialize();
    const bool stays = ::GetFileAttributesW(full.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (sink.refused)
        return notTrashed(
            QStringLiteral("the Recycle Bin does not take files from there, and nothing is deleted "
                           "for good"));
    if (FAILED(result) || stays)
        return notTrashed(QStringLiteral("the Recycle Bin did not take it (%1)")
                              .arg(systemReason(DWORD(HRESULT_CODE(result)))));
    return TrashResult::success({L"Recycle Bin", full.substr(full.find_last_of(L"\\/") + 1)});
}

TrashResult moveToTrash(const QString& path) { return moveToTrash(nativePath(path)); }

// The freedesktop.org trash's Path= form, kept for callers shared with the
// other systems: percent-encoded bytes, "/" and unreserved characters kept.
QByteArray trashInfoPath(const QByteArray& path) {
    QByteArray encoded = path.toPercentEncoding("/!*'()");
    return encoded;
}

} // namespace files
