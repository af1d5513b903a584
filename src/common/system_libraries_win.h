// The functions the player takes from the system's COM, OLE and shell
// libraries, found when first called. Imported, these libraries (and
// theirs) would load at every start, which most quizzes never need: only
// pictures the program's own decoders do not read, the media players and
// the author's link call them. Each does what the system's function of its
// name does; when its library or the function is not there, it fails as
// that function fails (E_FAIL, null, SE_ERR_DLLNOTFOUND) or does nothing.
#pragma once
#include <windows.h>

#include <objbase.h>
#include <oleauto.h>

namespace delayed {

HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();
HRESULT WINAPI CoCreateInstance(REFCLSID type, IUnknown* outer, DWORD context, REFIID iid, void** object);
HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream);
HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL runMode, REFIID iid, void** picture);
BSTR SysAllocString(const OLECHAR* text);
void SysFreeString(BSTR text);
HINSTANCE ShellExecuteA(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder, INT show);

}  // namespace delayed
