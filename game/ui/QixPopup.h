#pragma once
// The base of dialogs that take typed data and announce four moments of their life.
// QixPopup<> is the untyped base; QixPopup<T> a popup whose data is a T.
#include <any>
#include <typeindex>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace Quobix::UI {

// The base of the data popups take.
class QixPopupData {
public:
    virtual ~QixPopupData() = 0;
};
inline QixPopupData::~QixPopupData() = default;

template <class T = void>
class QixPopup;

template <>
class QixPopup<void> : public engine::MonoBehaviour {
public:
    using PopupOpeningEventHandler = engine::Event<QixPopup<>*>;
    using PopupOpenedEventHandler = engine::Event<QixPopup<>*>;
    using PopupClosingEventHandler = engine::Event<QixPopup<>*>;
    using PopupClosedEventHandler = engine::Event<QixPopup<>*>;

    PopupOpeningEventHandler PopupOpening;
    PopupOpenedEventHandler PopupOpened;
    PopupClosingEventHandler PopupClosing;
    PopupClosedEventHandler PopupClosed;
    std::type_index DataType = typeid(void);

    virtual void Open(const std::any& data) = 0;
    virtual void Close() = 0;
    virtual void CloseInstant() = 0;

protected:
    void OnPopupOpening() { PopupOpening.Invoke(this); }
    void OnPopupOpened() { PopupOpened.Invoke(this); }
    void OnPopupClosing() { PopupClosing.Invoke(this); }
    void OnPopupClosed() { PopupClosed.Invoke(this); }
};

template <class T>
class QixPopup : public QixPopup<void> {
public:
    QixPopup() { DataType = typeid(T); }
};

}  // namespace Quobix::UI
