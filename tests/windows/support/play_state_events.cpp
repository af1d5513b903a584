#include "support/play_state_events.h"

bool PlayStateEvents::Connect(IWMPPlayer* player) {
  IConnectionPointContainer* container = nullptr;
  if (player == nullptr || player->QueryInterface(__uuidof(IConnectionPointContainer),
                                                  reinterpret_cast<void**>(&container)) != S_OK) {
    return false;
  }
  const HRESULT found = container->FindConnectionPoint(kMediaPlayerEvents, &point_);
  container->Release();
  return found == S_OK && point_->Advise(this, &cookie_) == S_OK;
}

void PlayStateEvents::Disconnect() {
  if (point_ == nullptr) return;
  point_->Unadvise(cookie_);
  point_->Release();
  point_ = nullptr;
}

bool PlayStateEvents::StoppedSince(size_t since) const {
  for (size_t i = since; i < states.size(); ++i) {
    if (states[i] == WmpPlayState::kMediaEnded) return false;
    if (states[i] == WmpPlayState::kStopped) return true;
  }
  return false;
}

HRESULT PlayStateEvents::QueryInterface(REFIID iid, void** out) {
  if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(IDispatch)) ||
      IsEqualIID(iid, kMediaPlayerEvents)) {
    *out = this;
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT PlayStateEvents::GetTypeInfoCount(UINT* count) {
  *count = 0;
  return S_OK;
}

HRESULT PlayStateEvents::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                UINT*) {
  if (id == kPlayStateChangeEvent && params != nullptr && params->cArgs >= 1) {
    states.push_back(static_cast<WmpPlayState>(params->rgvarg[0].lVal));
  }
  return S_OK;
}

WmpPlayState ReportedState(IWMPPlayer* player, const PlayStateEvents& events) {
  WmpPlayState state = WmpPlayState::kUndefined;
  if (player != nullptr && player->get_playState(&state) == S_OK) return state;
  return events.states.empty() ? WmpPlayState::kUndefined : events.states.back();
}
