/*
 * Turns each request on a live Brenic list into one call on that list, and each node it gives into
 * its bridge through the navigator. The member functions only pass their own handle and navigator
 * to the static ones, which hold the locking rule, so bridges that store no navigator can share
 * it. The navigator's collection mutex alone decides whether a call is locked.
 */
#include "bridges/BrenicNodeListBridge.hpp"

#include "bridges/BrenicBridgeNavigator.hpp"
#include "platform/brenic/XMLMutexLock.hpp"

BrenicNodeListBridge::BrenicNodeListBridge(const DOM_NodeList& brenicNodeList,
                                           const BrenicBridgeNavigator& navigator)
    : m_brenicNodeList(brenicNodeList), m_navigator(navigator) {}

BrenicNodeListBridge::BrenicNodeListBridge(const BrenicNodeListBridge& other)
    : OvrinNodeList(other),
      m_brenicNodeList(other.m_brenicNodeList),
      m_navigator(other.m_navigator) {}

BrenicNodeListBridge::~BrenicNodeListBridge() = default;

bool BrenicNodeListBridge::operator==(const BrenicNodeListBridge& other) const {
    return m_brenicNodeList == other.m_brenicNodeList;
}

OvrinNode* BrenicNodeListBridge::item(unsigned int index) const {
    return itemOf(m_brenicNodeList, m_navigator, index);
}

unsigned int BrenicNodeListBridge::getLength() const {
    return lengthOf(m_brenicNodeList, m_navigator);
}

OvrinNode* BrenicNodeListBridge::itemOf(const DOM_NodeList& list,
                                        const BrenicBridgeNavigator& navigator,
                                        unsigned int index) {
    XMLMutex* const mutex = navigator.getCollectionMutex();
    if (mutex == nullptr) {
        return navigator.mapNode(list.item(index));
    }
    // The Brenic list moves its remembered position on every call.
    DOM_Node node;
    {
        // The inner scope ends the lock before mapNode runs: it guards the list's remembered
        // position, and the node is already held in a local by then.
        XMLMutexLock lock(mutex);
        node = list.item(index);
    }
    return navigator.mapNode(node);
}

unsigned int BrenicNodeListBridge::lengthOf(const DOM_NodeList& list,
                                            const BrenicBridgeNavigator& navigator) {
    XMLMutex* const mutex = navigator.getCollectionMutex();
    if (mutex == nullptr) {
        return list.getLength();
    }
    // The lock lives until the return value has been read, so the whole count is taken under it.
    XMLMutexLock lock(mutex);
    return list.getLength();
}
