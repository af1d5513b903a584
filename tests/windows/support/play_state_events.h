// Follows a media player's PlayStateChange events, through the control's
// published event interface (Wine's player does not implement
// IWMPPlayer::get_playState; its events carry the state all the same).
#pragma once
#include <windows.h>

#include <ocidl.h>

#include <vector>

#include "page/wmp_interfaces_win.h"

class PlayStateEvents : public IDispatch {
 public:
  bool Connect(IWMPPlayer* player);
  // Before the players go: the connection point holds its player.
  void Disconnect();
  // Whether the player reported "stopped" after event number since, before
  // any "media ended" (a clip stopped, not one that ran to its end).
  bool StoppedSince(size_t since) const;

  std::vector<WmpPlayState> states;

  // It lives as long as its user; counts are not kept.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                   UINT*) override;

 private:
  IConnectionPoint* point_ = nullptr;
  DWORD cookie_ = 0;
};

// What the player reports: IWMPPlayer::get_playState, or, where the player
// does not implement it, the state its last PlayStateChange event carried.
WmpPlayState ReportedState(IWMPPlayer* player, const PlayStateEvents& events);
