/*
 * Turns index and length questions into calls on the Brenic list, and hands the node found to the
 * navigator for its bridge. Both methods first ask the navigator for the collection mutex; a null
 * answer means the list is called without a lock.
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
    XMLMutex* const mutex = m_navigator.getCollectionMutex();
    if (mutex == nullptr) {
        return m_navigator.mapNode(m_brenicNodeList.item(index));
    }
    // The Brenic list moves its remembered position on every call.
    DOM_Node node;
    {
        // The lock covers the list's own step and ends before mapNode runs, so the mapping is done
        // without holding the mutex.
        XMLMutexLock lock(mutex);
        node = m_brenicNodeList.item(index);
    }
    return m_navigator.mapNode(node);
}

unsigned int BrenicNodeListBridge::getLength() const {
    XMLMutex* const mutex = m_navigator.getCollectionMutex();
    if (mutex == nullptr) {
        return m_brenicNodeList.getLength();
    }
    XMLMutexLock lock(mutex);
    // The length is read before the lock's destructor releases the mutex.
    return m_brenicNodeList.getLength();
}
