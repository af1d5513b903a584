// The few interfaces of the system's media player control the page uses,
// declared here because not every mingw-w64 ships <wmp.h> (never include
// both in one file: the names are the same).
//
// The method order is the published vtable layout of the control's type
// library (wmp.idl of the Windows SDK, as documented for IWMPCore,
// IWMPPlayer and IWMPControls): a method's place in the vtable is all that
// matters to a call, so every method up to the last one called is
// declared, in order, even those never called. Interface pointers the page
// never follows (IWMPSettings, IWMPMedia, ...) are declared as IDispatch,
// which they all derive from; the slot sizes are the same. Methods after
// the last one the page calls are left out.
#pragma once
#include <windows.h>

#include <oaidl.h>

// CLSID_WindowsMediaPlayer {6BF52A52-394A-11D3-B153-00C04F79FAA6}.
constexpr CLSID kMediaPlayerClass = {
    0x6BF52A52, 0x394A, 0x11D3, {0xB1, 0x53, 0x00, 0xC0, 0x4F, 0x79, 0xFA, 0xA6}};
// IID_IWMPPlayer {6BF52A4F-394A-11D3-B153-00C04F79FAA6}.
constexpr IID kMediaPlayerInterface = {
    0x6BF52A4F, 0x394A, 0x11D3, {0xB1, 0x53, 0x00, 0xC0, 0x4F, 0x79, 0xFA, 0xA6}};
// DIID__WMPOCXEvents {6BF52A51-394A-11D3-B153-00C04F79FAA6}: the control's
// event interface (its PlayStateChange event has the dispatch id below).
constexpr IID kMediaPlayerEvents = {
    0x6BF52A51, 0x394A, 0x11D3, {0xB1, 0x53, 0x00, 0xC0, 0x4F, 0x79, 0xFA, 0xA6}};
constexpr DISPID kPlayStateChangeEvent = 5101;  // DISPID_WMPCOREEVENT_PLAYSTATECHANGE

// WMPPlayState, the values the control reports (a 32-bit enum in the IDL).
enum class WmpPlayState : LONG {
  kUndefined = 0,
  kStopped = 1,
  kPaused = 2,
  kPlaying = 3,
  kScanForward = 4,
  kScanReverse = 5,
  kBuffering = 6,
  kWaiting = 7,
  kMediaEnded = 8,
  kTransitioning = 9,
  kReady = 10,
  kReconnecting = 11,
};

struct IWMPControls;

// IWMPCore : IDispatch {D84CCA99-CCE2-11D2-9ECC-0000F8085981}, all of it.
struct IWMPCore : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE close() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_URL(BSTR* url) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_URL(BSTR url) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_openState(LONG* state) = 0;  // WMPOpenState
  virtual HRESULT STDMETHODCALLTYPE get_playState(WmpPlayState* state) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_controls(IWMPControls** controls) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_settings(IDispatch** settings) = 0;   // IWMPSettings
  virtual HRESULT STDMETHODCALLTYPE get_currentMedia(IDispatch** media) = 0;  // IWMPMedia
  virtual HRESULT STDMETHODCALLTYPE put_currentMedia(IDispatch* media) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_mediaCollection(IDispatch** collection) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_playlistCollection(IDispatch** collection) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_versionInfo(BSTR* version) = 0;
  virtual HRESULT STDMETHODCALLTYPE launchURL(BSTR url) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_network(IDispatch** network) = 0;  // IWMPNetwork
  virtual HRESULT STDMETHODCALLTYPE get_currentPlaylist(IDispatch** playlist) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_currentPlaylist(IDispatch* playlist) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_cdromCollection(IDispatch** collection) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_closedCaption(IDispatch** caption) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_isOnline(VARIANT_BOOL* online) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_error(IDispatch** error) = 0;  // IWMPError
  virtual HRESULT STDMETHODCALLTYPE get_status(BSTR* status) = 0;
};

// IWMPPlayer : IWMPCore {6BF52A4F-394A-11D3-B153-00C04F79FAA6}, all of it.
// (put_uiMode comes before get_uiMode in the published layout.)
struct IWMPPlayer : IWMPCore {
  virtual HRESULT STDMETHODCALLTYPE get_enabled(VARIANT_BOOL* enabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_enabled(VARIANT_BOOL enabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_fullScreen(VARIANT_BOOL* fullScreen) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_fullScreen(VARIANT_BOOL fullScreen) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_enableContextMenu(VARIANT_BOOL* enable) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_enableContextMenu(VARIANT_BOOL enable) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_uiMode(BSTR mode) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_uiMode(BSTR* mode) = 0;
};

// IWMPControls : IDispatch {74C09E02-F828-11D2-A74B-00A0C905F36E}, up to
// stop (pause, fastForward, fastReverse, the position, item and marker
// methods follow it in the vtable).
struct IWMPControls : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_isAvailable(BSTR item, VARIANT_BOOL* available) = 0;
  virtual HRESULT STDMETHODCALLTYPE play() = 0;
  virtual HRESULT STDMETHODCALLTYPE stop() = 0;
};
