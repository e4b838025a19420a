/*
 * Answers searches for elements by tag name, over the document or below one element, through
 * caches that hold the lists. Document searches go to one shared cache, while each element
 * searched gets a cache of its own on first use, found again by its Brenic implementation pointer.
 * Every search holds the collection mutex, if there is one, until its result has been computed.
 */
#include "document/BrenicDocumentBridge.hpp"

// BrenicDocumentBridge: the caches of element lists.

#include <memory>

#include "bridges/BrenicDOM_NodeHack.hpp"
#include "bridges/BrenicDocumentNamedNodeListCache.hpp"
#include "bridges/BrenicElementNamedNodeListCache.hpp"

namespace {

// Holds a mutex, when there is one, for the life of the object.
class OptionalLock {
public:
    explicit OptionalLock(XMLMutex* mutex) : m_mutex(mutex) {
        if (m_mutex != nullptr) {
            m_mutex->lock();
        }
    }
    // Not copyable, since a copy would unlock the mutex a second time.
    OptionalLock(const OptionalLock&) = delete;
    OptionalLock& operator=(const OptionalLock&) = delete;
    ~OptionalLock() {
        if (m_mutex != nullptr) {
            m_mutex->unlock();
        }
    }

private:
    XMLMutex* const m_mutex;
};

}  // namespace

OvrinNodeList* BrenicDocumentBridge::getElementsByTagName(const OvrinDOMString& tagName) const {
    OptionalLock lock(getCollectionMutex());
    return m_documentCache->getElementsByTagName(tagName);
}

OvrinNodeList* BrenicDocumentBridge::getElementsByTagNameNS(const OvrinDOMString& namespaceURI,
                                                            const OvrinDOMString& localName) const {
    OptionalLock lock(getCollectionMutex());
    return m_documentCache->getElementsByTagNameNS(namespaceURI, localName);
}

// Finds or creates the cache of an element. It takes no lock itself, so the caller must already
// hold the collection mutex.
BrenicElementNamedNodeListCache& BrenicDocumentBridge::elementCache(
    const DOM_Element& element) const {
    NodeImpl* const key = BrenicDOM_NodeHack::getImpl(element);
    // On a miss this is also the place where the key belongs, and it serves as the hint for the
    // insertion.
    const auto found = m_elementCaches.lower_bound(key);
    if (found != m_elementCaches.end() && found->first == key) {
        return *found->second;
    }
    // Held by the smart pointer until the map has the entry, so a throwing insert frees the cache.
    std::unique_ptr<BrenicElementNamedNodeListCache> cache(
        new BrenicElementNamedNodeListCache(element, *m_navigator));
    m_elementCaches.insert(found, std::make_pair(key, cache.get()));
    return *cache.release();
}

OvrinNodeList* BrenicDocumentBridge::getElementsByTagName(const DOM_Element& element,
                                                          const OvrinDOMString& name) const {
    OptionalLock lock(getCollectionMutex());
    return elementCache(element).getElementsByTagName(name);
}

OvrinNodeList* BrenicDocumentBridge::getElementsByTagNameNS(const DOM_Element& element,
                                                            const OvrinDOMString& namespaceURI,
                                                            const OvrinDOMString& localName) const {
    OptionalLock lock(getCollectionMutex());
    return elementCache(element).getElementsByTagNameNS(namespaceURI, localName);
}

// The map holds plain pointers, so the caches are deleted by hand. References from elementCache
// end here; clearing the map makes a second call harmless.
void BrenicDocumentBridge::destroyCaches() {
    for (const auto& entry : m_elementCaches) {
        delete entry.second;
    }
    m_elementCaches.clear();
}
