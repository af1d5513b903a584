/*
 * Wraps each function in the delayed namespace around a lookup by name in its system library, made
 * through Find on every call. When the lookup succeeds, the wrapper forwards its arguments. When
 * the library or function is missing, each wrapper gives back its function's own failure instead,
 * clearing any out-pointer so callers see what a failed call would leave.
 */
#include "common/system_libraries_win.h"

#include <shellapi.h>

namespace {

constexpr char kOle32[] = "ole32.dll";
constexpr char kOleAut32[] = "oleaut32.dll";
constexpr char kShell32[] = "shell32.dll";

// The library's function of that name, or null. A library is loaded the
// first time and then stays, as an imported one would.
template <typename Function>
Function Find(const char* library, const char* name) {
  HMODULE module = GetModuleHandleA(library);
  // GetModuleHandleA comes first, so a library already in the process is used as it is.
  // LoadLibraryA runs only when it is not there, and nothing frees it.
  if (module == nullptr) module = LoadLibraryA(library);
  if (module == nullptr) return nullptr;
  // Through void (*)(): the compiler's sanctioned way between function types.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

HRESULT delayed::CoInitialize(LPVOID reserved) {
  const auto function = Find<HRESULT(WINAPI*)(LPVOID)>(kOle32, "CoInitialize");
  // E_FAIL when ole32 or its export is missing, so FAILED() holds for the caller as it would for a
  // real failure.
  return function != nullptr ? function(reserved) : E_FAIL;
}

void delayed::CoUninitialize() {
  if (const auto function = Find<void(WINAPI*)()>(kOle32, "CoUninitialize")) function();
}

HRESULT WINAPI delayed::CoCreateInstance(REFCLSID type, IUnknown* outer, DWORD context, REFIID iid,
                                         void** object) {
  const auto function =
      Find<HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**)>(kOle32, "CoCreateInstance");
  if (function != nullptr) return function(type, outer, context, iid, object);
  *object = nullptr;
  return E_FAIL;
}

HRESULT delayed::CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream) {
  const auto function = Find<HRESULT(WINAPI*)(HGLOBAL, BOOL, IStream**)>(kOle32, "CreateStreamOnHGlobal");
  if (function != nullptr) return function(block, deleteOnRelease, stream);
  *stream = nullptr;
  return E_FAIL;
}

HRESULT delayed::OleLoadPicture(IStream* stream, LONG size, BOOL runMode, REFIID iid, void** picture) {
  const auto function =
      Find<HRESULT(WINAPI*)(IStream*, LONG, BOOL, REFIID, void**)>(kOleAut32, "OleLoadPicture");
  if (function != nullptr) return function(stream, size, runMode, iid, picture);
  *picture = nullptr;
  return E_FAIL;
}

BSTR delayed::SysAllocString(const OLECHAR* text) {
  const auto function = Find<BSTR(WINAPI*)(const OLECHAR*)>(kOleAut32, "SysAllocString");
  return function != nullptr ? function(text) : nullptr;
}

void delayed::SysFreeString(BSTR text) {
  if (const auto function = Find<void(WINAPI*)(BSTR)>(kOleAut32, "SysFreeString")) function(text);
}

HINSTANCE delayed::ShellExecuteA(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder,
                                 INT show) {
  const auto function =
      Find<HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT)>(kShell32, "ShellExecuteA");
  if (function != nullptr) return function(window, verb, file, parameters, folder, show);
  // ShellExecuteA reports failure as a value of 32 or less. SE_ERR_DLLNOTFOUND is one such value,
  // cast to the handle type the function returns.
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(SE_ERR_DLLNOTFOUND));
}
