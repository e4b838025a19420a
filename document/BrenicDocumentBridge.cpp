#include "document/BrenicDocumentBridge.hpp"

#include <cassert>
#include <memory>

#include "allocation/BrenicLiaisonOvrinDOMStringPool.hpp"
#include "bridges/BrenicAttrBridge.hpp"
#include "bridges/BrenicBridgeHelper.hpp"
#include "bridges/BrenicCDATASectionBridge.hpp"
#include "bridges/BrenicCommentBridge.hpp"
#include "bridges/BrenicDOMException.hpp"
#include "bridges/BrenicDOM_NodeHack.hpp"
#include "bridges/BrenicDocumentFragmentBridge.hpp"
#include "bridges/BrenicDocumentNamedNodeListCache.hpp"
#include "bridges/BrenicDocumentTypeBridge.hpp"
#include "bridges/BrenicElementBridge.hpp"
#include "bridges/BrenicElementNamedNodeListCache.hpp"
#include "bridges/BrenicEntityBridge.hpp"
#include "bridges/BrenicEntityReferenceBridge.hpp"
#include "bridges/BrenicNodeListBridge.hpp"
#include "bridges/BrenicNotationBridge.hpp"
#include "bridges/BrenicProcessingInstructionBridge.hpp"
#include "bridges/BrenicTextBridge.hpp"
#include "document/BrenicDOMImplementationBridge.hpp"
#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/ovrin/OvrinDOMStringPool.hpp"

namespace {

const unsigned long s_cloneNumber = 4294967295UL;
const unsigned int s_blockSize = 25;

// A Brenic string of the code units up to the first 0 unit.
DOMString terminated(const OvrinDOMString& string) {
    return DOMString(string.c_str());
}

// Holds a mutex, when there is one, for the life of the object.
class OptionalLock {
public:
    explicit OptionalLock(XMLMutex* mutex) : m_mutex(mutex) {
        if (m_mutex != nullptr) {
            m_mutex->lock();
        }
    }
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

// ---------------------------------------------------------------------------
// Construction, building and teardown

BrenicDocumentBridge::BrenicDocumentBridge(const DOM_Document& brenicDocument, unsigned long number,
                                           bool threadSafe, bool buildBridge)
    : m_number(number),
      m_threadSafe(threadSafe),
      m_structureStamp(1),
      m_brenicDocument(brenicDocument),
      m_documentElement(nullptr),
      m_nodeMap(),
      m_domImplementation(nullptr),
      m_navigators(1, BrenicBridgeNavigator(this, !threadSafe && !buildBridge)),
      m_navigator(&m_navigators.front()),
      m_children(brenicDocument.getChildNodes(), *m_navigator),
      m_nodes(),
      m_doctype(nullptr),
      m_mappingMode(!threadSafe && !buildBridge),
      m_indexValid(false),
      m_elementAllocator(s_blockSize),
      m_textAllocator(s_blockSize),
      m_attributeAllocator(s_blockSize),
      m_stringPool(nullptr),
      m_documentCache(nullptr) {
    try {
        m_domImplementation = new BrenicDOMImplementationBridge(brenicDocument.getImplementation());
        if (threadSafe) {
            m_stringPool = new BrenicLiaisonOvrinDOMStringPool();
        } else {
            m_stringPool = new OvrinDOMStringPool(1024, 101, 15);
        }
        m_documentCache = new BrenicDocumentNamedNodeListCache(m_brenicDocument, *m_navigator);
        // The document is in its node map in both modes, so that a relative
        // found from a Brenic node, and a child operation given the document
        // itself, lead to it.
        m_nodeMap.addAssociation(m_brenicDocument, this, m_navigator);
        if (!m_mappingMode) {
            m_navigator->setIndex(1);
            buildBridgeNodes();
        }
    } catch (...) {
        destroyBridge();
        delete m_documentCache;
        delete m_stringPool;
        delete m_domImplementation;
        throw;
    }
}

BrenicDocumentBridge::~BrenicDocumentBridge() {
    destroyBridge();
    delete m_documentCache;
    delete m_stringPool;
    delete m_domImplementation;
    // The members go in reverse order of declaration: the allocators (and
    // with them the element, text and attribute bridges) before the queues,
    // and the handle of the Brenic document last.
}

DOM_Document BrenicDocumentBridge::getBrenicDocument() const {
    return m_brenicDocument;
}

void BrenicDocumentBridge::buildBridgeNodes() {
    try {
        m_navigator->setLinksOnDemand(false);
        m_navigator->setIndex(1);
        const DOM_Node firstChild = m_brenicDocument.getFirstChild();
        if (!firstChild.isNull()) {
            BuildBridgeTreeWalker walker(this, m_navigator, m_navigators, 2);
            walker.traverse(firstChild, m_brenicDocument);
        }
        m_nodeMap.addAssociation(m_brenicDocument, this, m_navigator);
        m_mappingMode = false;
        m_indexValid = true;
        m_documentElement = mapNode(m_brenicDocument.getDocumentElement());
    } catch (...) {
        // Back to a working document in mapping mode.
        destroyBridge();
        throw;
    }
}

void BrenicDocumentBridge::destroyBridge() {
    // The element lists go with the bridges they lead to.
    destroyCaches();
    m_doctype = nullptr;
    m_documentElement = nullptr;
    for (OvrinNode* node : m_nodes) {
        delete node;
    }
    m_nodes.clear();
    m_navigators.erase(m_navigators.begin() + 1, m_navigators.end());
    m_navigator = &m_navigators.front();
    m_nodeMap.clear();
    m_indexValid = false;
    m_builtAttributes.clear();
    m_builtAttributes.shrink_to_fit();
    m_mappingMode = true;
    if (m_stringPool != nullptr) {
        m_stringPool->clear();
    }
    m_pooledNames.reset();
    m_pooledValues.clear();
    m_pooledValues.shrink_to_fit();
    m_pooledValueCount = 0;
    // The document's own navigator forgets the links of the discarded tree
    // and works them out again on demand; the document stays mapped.
    m_navigator->setLinksOnDemand(true);
    m_nodeMap.addAssociation(m_brenicDocument, this, m_navigator);
}

void BrenicDocumentBridge::rebuildBridge() {
    destroyBridge();
    buildBridgeNodes();
}

BrenicBridgeNavigator& BrenicDocumentBridge::pushNavigator(bool linksOnDemand) const {
    // The owner as the document's own navigator holds it: the bridge
    // itself, as its constructor gave it.
    m_navigators.emplace_back(m_navigators.front().getOwnerDocument(), linksOnDemand);
    return m_navigators.back();
}

// ---------------------------------------------------------------------------
// The build walk

BrenicDocumentBridge::BuildBridgeTreeWalker::BuildBridgeTreeWalker(
    BrenicDocumentBridge* document, BrenicBridgeNavigator* documentNavigator,
    std::deque<BrenicBridgeNavigator>& navigators, unsigned long startIndex)
    : BuildBridgeTreeWalker(document, documentNavigator, document, navigators, startIndex, true) {}

BrenicDocumentBridge::BuildBridgeTreeWalker::BuildBridgeTreeWalker(
    BrenicDocumentBridge* document, BrenicBridgeNavigator* parentNavigator, OvrinNode* parent,
    std::deque<BrenicBridgeNavigator>& navigators, unsigned long index, bool number)
    : m_document(document), m_navigators(navigators), m_currentIndex(index), m_number(number) {
    m_parentNavigatorStack.reserve(100);
    m_siblingNavigatorStack.reserve(100);
    m_parentNavigatorStack.push_back(NavigatorStackEntryType{parentNavigator, parent});
    m_siblingNavigatorStack.push_back(NavigatorStackEntryType{nullptr, nullptr});
}

BrenicDocumentBridge::BuildBridgeTreeWalker::~BuildBridgeTreeWalker() = default;

unsigned long BrenicDocumentBridge::BuildBridgeTreeWalker::takeIndex() {
    return m_number ? m_currentIndex++ : m_currentIndex;
}

void BrenicDocumentBridge::BuildBridgeTreeWalker::enterNode(const DOM_Node& node) {
    OvrinNode* const bridge = m_document->createBridgeNode(node, takeIndex(), false);
    BrenicBridgeNavigator& navigator = m_navigators.back();

    const NavigatorStackEntryType parent = m_parentNavigatorStack.back();
    navigator.setParentNode(parent.m_node);
    if (parent.m_navigator != nullptr) {
        if (parent.m_navigator->getFirstChild() == nullptr) {
            parent.m_navigator->setFirstChild(bridge);
        }
        parent.m_navigator->setLastChild(bridge);
    }

    const NavigatorStackEntryType previous = m_siblingNavigatorStack.back();
    navigator.setPreviousSibling(previous.m_node);
    if (previous.m_navigator != nullptr) {
        previous.m_navigator->setNextSibling(bridge);
    }

    const NavigatorStackEntryType entry{&navigator, bridge};
    m_parentNavigatorStack.push_back(entry);
    m_siblingNavigatorStack.push_back(entry);
    m_siblingNavigatorStack.push_back(NavigatorStackEntryType{nullptr, nullptr});

    bridgeExtras(node, bridge);
}

void BrenicDocumentBridge::BuildBridgeTreeWalker::bridgeExtras(const DOM_Node& node,
                                                               OvrinNode* bridge) {
    const short type = node.getNodeType();
    if (type == DOM_Node::DOCUMENT_TYPE_NODE) {
        const DOM_DocumentType doctype(node);
        // Entities are numbered after their document type; their subtrees
        // and the notations get 0.
        const DOM_NamedNodeMap entities = doctype.getEntities();
        const unsigned int entityCount = entities.getLength();
        for (unsigned int index = 0; index < entityCount; ++index) {
            const DOM_Node entity = entities.item(index);
            OvrinNode* const entityBridge =
                m_document->createBridgeNode(entity, takeIndex(), false);
            bridgeChildren(entity, m_navigators.back(), entityBridge);
        }
        const DOM_NamedNodeMap notations = doctype.getNotations();
        const unsigned int notationCount = notations.getLength();
        for (unsigned int index = 0; index < notationCount; ++index) {
            m_document->createBridgeNode(notations.item(index), 0, false);
        }
    } else if (type == DOM_Node::ELEMENT_NODE) {
        // Attributes are numbered right after their element; their children
        // get 0. An attribute's owner element is asked of the Brenic
        // attribute (its parent link stays unresolved), so it stays right
        // when attributes are set and removed.
        const DOM_NamedNodeMap attributes = node.getAttributes();
        const unsigned int attributeCount = attributes.getLength();
        // The element's run of built attributes, reserved first: a walk
        // below an attribute adds no run of its own before this one ends.
        std::vector<OvrinNode*>& built = m_document->m_builtAttributes;
        const std::size_t first = built.size();
        built.resize(first + attributeCount);
        for (unsigned int index = 0; index < attributeCount; ++index) {
            const DOM_Node attribute = attributes.item(index);
            OvrinNode* const attributeBridge =
                m_document->createBridgeNode(attribute, takeIndex(), false);
            built[first + index] = attributeBridge;
            bridgeChildren(attribute, m_navigators.back(), attributeBridge);
        }
        static_cast<BrenicElementBridge*>(bridge)->recordBuiltAttributes(first, attributeCount);
    }
}

void BrenicDocumentBridge::BuildBridgeTreeWalker::bridgeChildren(
    const DOM_Node& parent, BrenicBridgeNavigator& parentNavigator, OvrinNode* parentBridge) {
    const DOM_Node firstChild = parent.getFirstChild();
    if (firstChild.isNull()) {
        return;
    }
    // The usual case, the text of an attribute value, is linked in one pass
    // without the stacks of a walk; children with children of their own (an
    // entity reference, the content of an entity) get a walk.
    for (DOM_Node child = firstChild; !child.isNull(); child = child.getNextSibling()) {
        if (child.hasChildNodes() || child.getNodeType() == DOM_Node::ELEMENT_NODE) {
            BuildBridgeTreeWalker walker(m_document, &parentNavigator, parentBridge, m_navigators,
                                         0, false);
            walker.traverse(firstChild, parent);
            return;
        }
    }
    BrenicBridgeNavigator* previous = nullptr;
    for (DOM_Node child = firstChild; !child.isNull(); child = child.getNextSibling()) {
        OvrinNode* const bridge = m_document->createBridgeNode(child, 0, false);
        BrenicBridgeNavigator& navigator = m_navigators.back();
        navigator.setParentNode(parentBridge);
        if (previous != nullptr) {
            navigator.setPreviousSibling(parentNavigator.getLastChild());
            previous->setNextSibling(bridge);
        } else {
            parentNavigator.setFirstChild(bridge);
        }
        parentNavigator.setLastChild(bridge);
        previous = &navigator;
    }
}

void BrenicDocumentBridge::BuildBridgeTreeWalker::leaveNode(const DOM_Node& /*node*/) {
    m_parentNavigatorStack.pop_back();
    while (m_siblingNavigatorStack.back().m_navigator != nullptr) {
        m_siblingNavigatorStack.pop_back();
    }
    m_siblingNavigatorStack.pop_back();
}

// ---------------------------------------------------------------------------
// Mapping and bridge creation

OvrinNode* BrenicDocumentBridge::mapNode(NodeImpl* node) const {
    if (node == nullptr) {
        return nullptr;
    }
    OvrinNode* const found = m_nodeMap.getNode(node);
    if (found != nullptr) {
        return found;
    }
    const BrenicDOM_NodeHack handle(node);
    if (!(handle == m_brenicDocument || handle.getOwnerDocument() == m_brenicDocument ||
          handle.getParentNode() == m_brenicDocument)) {
        throw OvrinDOMException(OvrinDOMException::WRONG_DOCUMENT_ERR);
    }
    return m_mappingMode ? createBridgeNode(handle, 0, true) : nullptr;
}

OvrinNode* BrenicDocumentBridge::mapNode(const DOM_Node& node) const {
    return mapNode(BrenicDOM_NodeHack::getImpl(node));
}

OvrinElement* BrenicDocumentBridge::mapNode(const DOM_Element& element) const {
    return static_cast<OvrinElement*>(mapNode(BrenicDOM_NodeHack::getImpl(element)));
}

OvrinAttr* BrenicDocumentBridge::mapNode(const DOM_Attr& attr) const {
    return static_cast<OvrinAttr*>(mapNode(BrenicDOM_NodeHack::getImpl(attr)));
}

DOM_Node BrenicDocumentBridge::mapNode(const OvrinNode* node) const {
    if (node == nullptr) {
        return DOM_Node();
    }
    return BrenicDOM_NodeHack(mapNodeToImpl(node));
}

DOM_Attr BrenicDocumentBridge::mapNode(const OvrinAttr* attr) const {
    if (attr == nullptr) {
        return DOM_Attr();
    }
    return DOM_Attr(BrenicDOM_NodeHack(mapNodeToImpl(attr)));
}

NodeImpl* BrenicDocumentBridge::mapNodeToImpl(const OvrinNode* node) const {
    if (node == nullptr) {
        return nullptr;
    }
    NodeImpl* const impl = m_nodeMap.getNodeImpl(node);
    if (impl == nullptr) {
        throw OvrinDOMException(OvrinDOMException::WRONG_DOCUMENT_ERR);
    }
    return impl;
}

BrenicBridgeNavigator* BrenicDocumentBridge::navigatorOf(const OvrinNode* node) const {
    return static_cast<BrenicBridgeNavigator*>(m_nodeMap.getContext(node));
}

OvrinNode* BrenicDocumentBridge::createBridgeNode(const DOM_Node& node, unsigned long index,
                                                  bool mappingFlag) const {
    switch (node.getNodeType()) {
        case DOM_Node::ELEMENT_NODE:
            return createBridgeNode(DOM_Element(node), index, mappingFlag);
        case DOM_Node::ATTRIBUTE_NODE:
            return createBridgeNode(DOM_Attr(node), index, mappingFlag);
        case DOM_Node::TEXT_NODE:
            return createBridgeNode(DOM_Text(node), index, mappingFlag);
        case DOM_Node::CDATA_SECTION_NODE:
            return createBridgeNode(DOM_CDATASection(node), index, mappingFlag);
        case DOM_Node::ENTITY_REFERENCE_NODE:
            return createBridgeNode(DOM_EntityReference(node), index, mappingFlag);
        case DOM_Node::ENTITY_NODE:
            return createBridgeNode(DOM_Entity(node), index, mappingFlag);
        case DOM_Node::PROCESSING_INSTRUCTION_NODE:
            return createBridgeNode(DOM_ProcessingInstruction(node), index, mappingFlag);
        case DOM_Node::COMMENT_NODE:
            return createBridgeNode(DOM_Comment(node), index, mappingFlag);
        case DOM_Node::DOCUMENT_TYPE_NODE:
            return createBridgeNode(DOM_DocumentType(node), index, mappingFlag);
        case DOM_Node::DOCUMENT_FRAGMENT_NODE:
            return createBridgeNode(DOM_DocumentFragment(node), index, mappingFlag);
        case DOM_Node::NOTATION_NODE:
            return createBridgeNode(DOM_Notation(node), index, mappingFlag);
        default:
            return nullptr;
    }
}

BrenicElementBridge* BrenicDocumentBridge::createBridgeNode(const DOM_Element& node,
                                                            unsigned long index,
                                                            bool mappingFlag) const {
    BrenicBridgeNavigator& navigator = pushNavigator(mappingFlag);
    navigator.setIndex(index);
    BrenicElementBridge* const bridge = m_elementAllocator.create(node, navigator);
    m_nodeMap.addAssociation(node, bridge, &navigator);
    return bridge;
}

BrenicAttrBridge* BrenicDocumentBridge::createBridgeNode(const DOM_Attr& node, unsigned long index,
                                                         bool mappingFlag) const {
    BrenicBridgeNavigator& navigator = pushNavigator(mappingFlag);
    navigator.setIndex(index);
    // The owner element is always asked of the Brenic attribute.
    navigator.setParentNode(BrenicBridgeNavigator::unresolvedLink());
    BrenicAttrBridge* const bridge = m_attributeAllocator.create(node, navigator);
    m_nodeMap.addAssociation(node, bridge, &navigator);
    return bridge;
}

BrenicTextBridge* BrenicDocumentBridge::createBridgeNode(const DOM_Text& node, unsigned long index,
                                                         bool mappingFlag) const {
    BrenicBridgeNavigator& navigator = pushNavigator(mappingFlag);
    navigator.setIndex(index);
    BrenicTextBridge* const bridge = m_textAllocator.create(node, navigator);
    m_nodeMap.addAssociation(node, bridge, &navigator);
    return bridge;
}

// The kinds made with new and held in the queue of nodes.
#define BRENIC_CREATE_HELD_BRIDGE(Bridge, Handle)                                           \
    Bridge* BrenicDocumentBridge::createBridgeNode(const Handle& node, unsigned long index, \
                                                   bool mappingFlag) const {                \
        BrenicBridgeNavigator& navigator = pushNavigator(mappingFlag);                      \
        navigator.setIndex(index);                                                          \
        std::unique_ptr<Bridge> bridge(new Bridge(node, navigator));                        \
        m_nodes.push_back(bridge.get());                                                    \
        m_nodeMap.addAssociation(node, bridge.get(), &navigator);                           \
        return bridge.release();                                                            \
    }

BRENIC_CREATE_HELD_BRIDGE(BrenicCDATASectionBridge, DOM_CDATASection)
BRENIC_CREATE_HELD_BRIDGE(BrenicEntityReferenceBridge, DOM_EntityReference)
BRENIC_CREATE_HELD_BRIDGE(BrenicEntityBridge, DOM_Entity)
BRENIC_CREATE_HELD_BRIDGE(BrenicProcessingInstructionBridge, DOM_ProcessingInstruction)
BRENIC_CREATE_HELD_BRIDGE(BrenicCommentBridge, DOM_Comment)
BRENIC_CREATE_HELD_BRIDGE(BrenicDocumentFragmentBridge, DOM_DocumentFragment)
BRENIC_CREATE_HELD_BRIDGE(BrenicNotationBridge, DOM_Notation)

#undef BRENIC_CREATE_HELD_BRIDGE

BrenicDocumentTypeBridge* BrenicDocumentBridge::createBridgeNode(const DOM_DocumentType& node,
                                                                 unsigned long index,
                                                                 bool mappingFlag) const {
    BrenicBridgeNavigator& navigator = pushNavigator(mappingFlag);
    navigator.setIndex(index);
    std::unique_ptr<BrenicDocumentTypeBridge> bridge(new BrenicDocumentTypeBridge(node, navigator));
    m_nodes.push_back(bridge.get());
    m_nodeMap.addAssociation(node, bridge.get(), &navigator);
    // Only the document's own document type is its doctype, not a clone.
    if (node == m_brenicDocument.getDoctype()) {
        m_doctype = bridge.get();
    }
    return bridge.release();
}

void BrenicDocumentBridge::destroyNode(OvrinNode* node) {
    for (std::deque<OvrinNode*>::iterator held = m_nodes.begin(); held != m_nodes.end(); ++held) {
        if (*held == node) {
            if (node == m_doctype) {
                m_doctype = nullptr;
            }
            // Forgotten first, so that the node map never leads to it.
            m_nodeMap.removeAssociation(node);
            m_nodes.erase(held);
            delete node;
            return;
        }
    }
    throw BrenicDOMException(OvrinDOMException::WRONG_DOCUMENT_ERR);
}

OvrinNode* BrenicDocumentBridge::internalCloneNode(const OvrinNode* node,
                                                   const DOM_Node& brenicNode, bool deep) {
    if (node == nullptr || node->getOwnerDocument() != this) {
        throw BrenicDOMException(OvrinDOMException::WRONG_DOCUMENT_ERR);
    }
    try {
        return bridgeNewNode(brenicNode.cloneNode(deep));
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

OvrinNode* BrenicDocumentBridge::bridgeNewNode(const DOM_Node& node) {
    if (m_mappingMode) {
        return createBridgeNode(node, 0, true);
    }
    return bridgeInPlace(node);
}

OvrinNode* BrenicDocumentBridge::bridgeInPlace(const DOM_Node& node) {
    OvrinNode* const bridge = createBridgeNode(node, 0, false);
    if (bridge == nullptr) {
        return nullptr;
    }
    // A lone node (what most factory calls make) needs no walk.
    if (!node.hasChildNodes() && !node.hasAttributes() &&
        node.getNodeType() != DOM_Node::DOCUMENT_TYPE_NODE) {
        return bridge;
    }
    BrenicBridgeNavigator& navigator = m_navigators.back();
    BuildBridgeTreeWalker walker(this, &navigator, bridge, m_navigators, 0, false);
    walker.bridgeExtras(node, bridge);
    const DOM_Node firstChild = node.getFirstChild();
    if (!firstChild.isNull()) {
        walker.traverse(firstChild, node);
    }
    return bridge;
}

OvrinNode* BrenicDocumentBridge::bridgeOf(const DOM_Node& node) {
    if (node.isNull()) {
        return nullptr;
    }
    OvrinNode* const found = m_nodeMap.getNode(node);
    return found != nullptr ? found : bridgeInPlace(node);
}

const OvrinDOMString& BrenicDocumentBridge::getPooledString(const OvrinDOMString& string) const {
    return m_stringPool->get(string);
}

const OvrinDOMString& BrenicDocumentBridge::getPooledString(const OvrinDOMChar* units,
                                                            unsigned int count) const {
    return m_stringPool->get(units, count);
}

const OvrinDOMString& BrenicDocumentBridge::getPooledName(const OvrinDOMChar* units,
                                                          unsigned int count) const {
    // Readers of a shared document would all write the table: they go to
    // the pool, whose lookups take no lock.
    if (m_threadSafe || units == nullptr) {
        return m_stringPool->get(units, count);
    }
    if (!m_pooledNames) {
        m_pooledNames.reset(new PooledName[kPooledNameSlots]());
    }
    // Fibonacci hashing of the address; the top bits pick the slot.
    const std::uint64_t address = reinterpret_cast<std::uintptr_t>(units);
    PooledName& slot = m_pooledNames[(address * 0x9E3779B97F4A7C15ULL) >> (64 - 9)];
    static_assert(kPooledNameSlots == 512, "the shift above takes 9 bits");
    if (slot.units != units || slot.count != count) {
        slot = PooledName{units, count, &m_stringPool->get(units, count)};
    }
    return *slot.pooled;
}

namespace {

// The home slot of a units address among mask + 1 slots (a power of two):
// the address in 16-byte steps, so that storages read in document order,
// which lie in ascending order, take slots that follow each other and a walk
// goes through the table as it goes through the document.
std::size_t homeOf(const OvrinDOMChar* units, std::size_t mask) {
    return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(units) >> 4) & mask;
}

}  // namespace

const OvrinDOMString& BrenicDocumentBridge::getPooledValue(const OvrinDOMChar* units,
                                                           unsigned int count) const {
    // Readers of a shared document would all write the table: they go to
    // the pool, whose lookups take no lock.
    if (m_threadSafe || units == nullptr) {
        return m_stringPool->get(units, count);
    }
    if (m_pooledValues.empty()) {
        growPooledValues();
    }
    const std::uint64_t changes = m_brenicDocument.getChangeCount();
    const std::size_t mask = m_pooledValues.size() - 1;
    for (std::size_t slot = homeOf(units, mask);; slot = (slot + 1) & mask) {
        PooledValue& entry = m_pooledValues[slot];
        if (entry.units == units) {
            // The storage is the one pooled before; while the document is
            // unchanged since, it holds the same units.
            if (entry.changeCount != changes || entry.pooled->length() != count) {
                entry.pooled = &m_stringPool->get(units, count);
                entry.changeCount = changes;
            }
            return *entry.pooled;
        }
        if (entry.units == nullptr) {
            break;
        }
    }
    const OvrinDOMString& pooled = m_stringPool->get(units, count);
    // At most three quarters full, so that every probe ends at a free slot.
    if ((m_pooledValueCount + 1) * 4 > m_pooledValues.size() * 3) {
        growPooledValues();
    }
    insertPooledValue(PooledValue{units, &pooled, changes});
    ++m_pooledValueCount;
    return pooled;
}

void BrenicDocumentBridge::insertPooledValue(const PooledValue& value) const {
    const std::size_t mask = m_pooledValues.size() - 1;
    std::size_t slot = homeOf(value.units, mask);
    while (m_pooledValues[slot].units != nullptr) {
        slot = (slot + 1) & mask;
    }
    m_pooledValues[slot] = value;
}

void BrenicDocumentBridge::growPooledValues() const {
    std::vector<PooledValue> old;
    old.swap(m_pooledValues);
    const std::size_t size = old.empty() ? 64 : old.size() * 2;
    m_pooledValues.assign(size, PooledValue{nullptr, nullptr, 0});
    for (const PooledValue& value : old) {
        if (value.units != nullptr) {
            insertPooledValue(value);
        }
    }
}

// ---------------------------------------------------------------------------
// Keeping the bridge true after modifications

void BrenicDocumentBridge::linksChanged() {
    if (++m_structureStamp == 0) {
        m_structureStamp = 1;
    }
}

void BrenicDocumentBridge::structureChanged() {
    linksChanged();
    m_indexValid = false;
}

void BrenicDocumentBridge::documentChildrenChanged() {
    if (!m_mappingMode) {
        m_documentElement = mapNode(m_brenicDocument.getDocumentElement());
    }
}

void BrenicDocumentBridge::unlinkBridge(OvrinNode* node, BrenicBridgeNavigator& navigator) {
    OvrinNode* const parent = navigator.getParentNode();
    OvrinNode* const previous = navigator.getPreviousSibling();
    OvrinNode* const next = navigator.getNextSibling();
    if (previous != nullptr) {
        navigatorOf(previous)->setNextSibling(next);
    } else if (parent != nullptr && navigatorOf(parent)->getFirstChild() == node) {
        navigatorOf(parent)->setFirstChild(next);
    }
    if (next != nullptr) {
        navigatorOf(next)->setPreviousSibling(previous);
    } else if (parent != nullptr && navigatorOf(parent)->getLastChild() == node) {
        navigatorOf(parent)->setLastChild(previous);
    }
    navigator.setParentNode(nullptr);
    navigator.setPreviousSibling(nullptr);
    navigator.setNextSibling(nullptr);
}

void BrenicDocumentBridge::linkBridge(OvrinNode* node, BrenicBridgeNavigator& navigator,
                                      OvrinNode* parent, BrenicBridgeNavigator& parentNavigator,
                                      OvrinNode* next) {
    OvrinNode* const previous =
        next != nullptr ? navigatorOf(next)->getPreviousSibling() : parentNavigator.getLastChild();
    navigator.setParentNode(parent);
    navigator.setPreviousSibling(previous);
    navigator.setNextSibling(next);
    if (previous != nullptr) {
        navigatorOf(previous)->setNextSibling(node);
    } else {
        parentNavigator.setFirstChild(node);
    }
    if (next != nullptr) {
        navigatorOf(next)->setPreviousSibling(node);
    } else {
        parentNavigator.setLastChild(node);
    }
}

void BrenicDocumentBridge::relinkFromBrenic(const DOM_Node& node) {
    OvrinNode* const bridge = bridgeOf(node);
    if (bridge == nullptr) {
        return;
    }
    BrenicBridgeNavigator& navigator = *navigatorOf(bridge);
    if (node.getNodeType() != DOM_Node::ATTRIBUTE_NODE) {
        navigator.setParentNode(bridgeOf(node.getParentNode()));
    }
    navigator.setPreviousSibling(bridgeOf(node.getPreviousSibling()));
    navigator.setNextSibling(bridgeOf(node.getNextSibling()));
    navigator.setFirstChild(bridgeOf(node.getFirstChild()));
    navigator.setLastChild(bridgeOf(node.getLastChild()));
}

void BrenicDocumentBridge::relinkChildren(const DOM_Node& node) {
    OvrinNode* const bridge = bridgeOf(node);
    if (bridge == nullptr) {
        return;
    }
    // The former children, from the links as they were.
    std::vector<OvrinNode*> formerChildren;
    for (OvrinNode* child = navigatorOf(bridge)->getFirstChild(); child != nullptr;
         child = navigatorOf(child)->getNextSibling()) {
        formerChildren.push_back(child);
    }
    // Bridge every present child first, so that each finds its neighbours.
    for (DOM_Node child = node.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
        bridgeOf(child);
    }
    for (DOM_Node child = node.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
        relinkFromBrenic(child);
    }
    // A former child that left has no parent and no siblings now (or new
    // ones, if the Brenic model put it elsewhere).
    for (OvrinNode* child : formerChildren) {
        relinkFromBrenic(mapNode(child));
    }
    relinkFromBrenic(node);
}

std::vector<OvrinNode*> BrenicDocumentBridge::bridgesMovedBy(const DOM_Node& newNode,
                                                             OvrinNode* newChild) {
    std::vector<OvrinNode*> moving;
    if (m_mappingMode || newChild == nullptr) {
        return moving;
    }
    if (newNode.getNodeType() == DOM_Node::DOCUMENT_FRAGMENT_NODE) {
        for (OvrinNode* child = navigatorOf(newChild)->getFirstChild(); child != nullptr;
             child = navigatorOf(child)->getNextSibling()) {
            moving.push_back(child);
        }
    } else {
        moving.push_back(newChild);
    }
    return moving;
}

bool BrenicDocumentBridge::moveBridges(const std::vector<OvrinNode*>& moving,
                                       const DOM_Node& parent,
                                       const BrenicBridgeNavigator& parentNavigator,
                                       OvrinNode* next) {
    OvrinNode* const parentBridge = mapNode(parent);
    // The parent's own navigator, found as the document's writable one.
    BrenicBridgeNavigator& parentLinks =
        parentBridge == this ? *m_navigator : *navigatorOf(parentBridge);
    assert(&parentLinks == &parentNavigator);
    (void)parentNavigator;
    bool documentChanged = parentBridge == this;
    for (OvrinNode* child : moving) {
        BrenicBridgeNavigator& links = *navigatorOf(child);
        documentChanged = documentChanged || links.getParentNode() == this;
        unlinkBridge(child, links);
        linkBridge(child, links, parentBridge, parentLinks, next);
    }
    return documentChanged;
}

OvrinNode* BrenicDocumentBridge::insertChild(DOM_Node& parent,
                                             const BrenicBridgeNavigator& parentNavigator,
                                             OvrinNode* newChild, OvrinNode* refChild) {
    const DOM_Node newNode = mapNode(newChild);
    const DOM_Node refNode = mapNode(refChild);
    const std::vector<OvrinNode*> moving = bridgesMovedBy(newNode, newChild);
    try {
        parent.insertBefore(newNode, refNode);
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
    if (!m_mappingMode && newChild != refChild &&
        moveBridges(moving, parent, parentNavigator, refChild)) {
        documentChildrenChanged();
    }
    structureChanged();
    return newChild;
}

OvrinNode* BrenicDocumentBridge::replaceChildOf(DOM_Node& parent,
                                                const BrenicBridgeNavigator& parentNavigator,
                                                OvrinNode* newChild, OvrinNode* oldChild) {
    const DOM_Node newNode = mapNode(newChild);
    const DOM_Node oldNode = mapNode(oldChild);
    const std::vector<OvrinNode*> moving = bridgesMovedBy(newNode, newChild);
    try {
        parent.replaceChild(newNode, oldNode);
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
    if (!m_mappingMode && newChild != oldChild) {
        // As the DOM defines it: the new nodes go in before the old child,
        // which then leaves.
        const bool documentChanged = moveBridges(moving, parent, parentNavigator, oldChild);
        unlinkBridge(oldChild, *navigatorOf(oldChild));
        if (documentChanged) {
            documentChildrenChanged();
        }
    }
    structureChanged();
    return oldChild;
}

OvrinNode* BrenicDocumentBridge::removeChildOf(DOM_Node& parent,
                                               const BrenicBridgeNavigator& /*parentNavigator*/,
                                               OvrinNode* oldChild) {
    const DOM_Node oldNode = mapNode(oldChild);
    try {
        parent.removeChild(oldNode);
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
    if (!m_mappingMode) {
        unlinkBridge(oldChild, *navigatorOf(oldChild));
        if (parent == m_brenicDocument) {
            documentChildrenChanged();
        }
    }
    structureChanged();
    return oldChild;
}

OvrinText* BrenicDocumentBridge::splitTextOf(DOM_Text& text, unsigned int offset) {
    DOM_Text rest;
    try {
        rest = text.splitText(offset);
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
    // Splitting a CDATA section makes a CDATA section.
    OvrinText* const bridge =
        rest.getNodeType() == DOM_Node::CDATA_SECTION_NODE
            ? static_cast<OvrinText*>(createBridgeNode(DOM_CDATASection(rest), 0, m_mappingMode))
            : createBridgeNode(rest, 0, m_mappingMode);
    if (!m_mappingMode) {
        relinkFromBrenic(rest);
        relinkFromBrenic(text);
        relinkFromBrenic(rest.getNextSibling());
        relinkFromBrenic(rest.getParentNode());
    }
    structureChanged();
    return bridge;
}

void BrenicDocumentBridge::noteValueChanged(const DOM_Node& node) {
    // Only an attribute changes its children with its value.
    if (node.getNodeType() != DOM_Node::ATTRIBUTE_NODE) {
        return;
    }
    if (!m_mappingMode) {
        relinkChildren(node);
    }
    linksChanged();
}

void BrenicDocumentBridge::noteAttributesChanged(const DOM_Element& element) {
    if (!m_mappingMode) {
        // A new attribute (set, or a default brought back by a removal) gets
        // its bridge; a value set anew has new children.
        const DOM_NamedNodeMap attributes = element.getAttributes();
        const unsigned int count = attributes.getLength();
        for (unsigned int index = 0; index < count; ++index) {
            relinkChildren(attributes.item(index));
        }
    }
    structureChanged();
}

void BrenicDocumentBridge::noteSubtreeChanged(const DOM_Node& node) {
    if (!m_mappingMode && !node.isNull()) {
        // The nodes of the subtree as the links still have them: a node that
        // the change took out is relinked at the end, also when it lay below
        // a node whose own links were brought in line before its children's.
        std::vector<OvrinNode*> former;
        std::vector<OvrinNode*> pending;
        if (OvrinNode* const root = m_nodeMap.getNode(node)) {
            pending.push_back(root);
        }
        while (!pending.empty()) {
            OvrinNode* const bridge = pending.back();
            pending.pop_back();
            former.push_back(bridge);
            for (OvrinNode* child = navigatorOf(bridge)->getFirstChild(); child != nullptr;
                 child = navigatorOf(child)->getNextSibling()) {
                pending.push_back(child);
            }
            if (bridge->getNodeType() == OvrinNode::ELEMENT_NODE) {
                const DOM_NamedNodeMap attributes = mapNode(bridge).getAttributes();
                for (unsigned int index = 0; index < attributes.getLength(); ++index) {
                    if (OvrinNode* const attribute = m_nodeMap.getNode(attributes.item(index))) {
                        pending.push_back(attribute);
                    }
                }
            }
        }
        // Every node of the subtree, and every attribute in it, may have lost
        // or merged children: each gets its children brought in line, in
        // document order, without recursion.
        DOM_Node current = node;
        for (;;) {
            relinkChildren(current);
            if (current.getNodeType() == DOM_Node::ELEMENT_NODE) {
                const DOM_NamedNodeMap attributes = current.getAttributes();
                const unsigned int count = attributes.getLength();
                for (unsigned int index = 0; index < count; ++index) {
                    relinkChildren(attributes.item(index));
                }
            }
            DOM_Node next = current.getFirstChild();
            while (next.isNull() && current != node) {
                next = current.getNextSibling();
                if (next.isNull()) {
                    current = current.getParentNode();
                }
            }
            if (next.isNull()) {
                break;
            }
            current = next;
        }
        for (OvrinNode* bridge : former) {
            relinkFromBrenic(mapNode(bridge));
        }
    }
    structureChanged();
}

// ---------------------------------------------------------------------------
// Element lists

OvrinNodeList* BrenicDocumentBridge::getElementsByTagName(const OvrinDOMString& tagName) const {
    OptionalLock lock(getCollectionMutex());
    return m_documentCache->getElementsByTagName(tagName);
}

OvrinNodeList* BrenicDocumentBridge::getElementsByTagNameNS(const OvrinDOMString& namespaceURI,
                                                            const OvrinDOMString& localName) const {
    OptionalLock lock(getCollectionMutex());
    return m_documentCache->getElementsByTagNameNS(namespaceURI, localName);
}

BrenicElementNamedNodeListCache& BrenicDocumentBridge::elementCache(
    const DOM_Element& element) const {
    NodeImpl* const key = BrenicDOM_NodeHack::getImpl(element);
    const auto found = m_elementCaches.lower_bound(key);
    if (found != m_elementCaches.end() && found->first == key) {
        return *found->second;
    }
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

void BrenicDocumentBridge::destroyCaches() {
    for (const auto& entry : m_elementCaches) {
        delete entry.second;
    }
    m_elementCaches.clear();
}

// ---------------------------------------------------------------------------
// The document as a node

const OvrinDOMString& BrenicDocumentBridge::getNodeName() const {
    return m_navigator->getPooledName(m_brenicDocument.getNodeNameView());
}

const OvrinDOMString& BrenicDocumentBridge::getNodeValue() const {
    return m_navigator->getPooledString(m_brenicDocument.getNodeValueView());
}

OvrinNode::NodeType BrenicDocumentBridge::getNodeType() const {
    return DOCUMENT_NODE;
}

OvrinNode* BrenicDocumentBridge::getParentNode() const {
    return nullptr;
}

const OvrinNodeList* BrenicDocumentBridge::getChildNodes() const {
    return &m_children;
}

OvrinNode* BrenicDocumentBridge::getFirstChild() const {
    return m_navigator->getFirstChild(m_brenicDocument);
}

OvrinNode* BrenicDocumentBridge::getLastChild() const {
    return m_navigator->getLastChild(m_brenicDocument);
}

OvrinNode* BrenicDocumentBridge::getPreviousSibling() const {
    return nullptr;
}

OvrinNode* BrenicDocumentBridge::getNextSibling() const {
    return nullptr;
}

const OvrinNamedNodeMap* BrenicDocumentBridge::getAttributes() const {
    return nullptr;
}

OvrinDocument* BrenicDocumentBridge::getOwnerDocument() const {
    return nullptr;
}

OvrinNode* BrenicDocumentBridge::cloneNode(bool deep) const {
    try {
        const DOM_Document copy(m_brenicDocument.cloneNode(deep));
        return new BrenicDocumentBridge(copy, s_cloneNumber, true, true);
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

OvrinNode* BrenicDocumentBridge::insertBefore(OvrinNode* newChild, OvrinNode* refChild) {
    return m_navigator->insertBefore(m_brenicDocument, newChild, refChild);
}

OvrinNode* BrenicDocumentBridge::replaceChild(OvrinNode* newChild, OvrinNode* oldChild) {
    return m_navigator->replaceChild(m_brenicDocument, newChild, oldChild);
}

OvrinNode* BrenicDocumentBridge::removeChild(OvrinNode* oldChild) {
    return m_navigator->removeChild(m_brenicDocument, oldChild);
}

OvrinNode* BrenicDocumentBridge::appendChild(OvrinNode* newChild) {
    return m_navigator->appendChild(m_brenicDocument, newChild);
}

bool BrenicDocumentBridge::hasChildNodes() const {
    return m_brenicDocument.hasChildNodes();
}

void BrenicDocumentBridge::setNodeValue(const OvrinDOMString& nodeValue) {
    BrenicBridgeHelper::setNodeValue(m_brenicDocument, nodeValue);
}

void BrenicDocumentBridge::normalize() {
    BrenicBridgeHelper::normalize(m_brenicDocument);
    noteSubtreeChanged(m_brenicDocument);
}

bool BrenicDocumentBridge::supports(const OvrinDOMString& feature,
                                    const OvrinDOMString& version) const {
    return BrenicBridgeHelper::supports(m_brenicDocument, feature, version);
}

const OvrinDOMString& BrenicDocumentBridge::getNamespaceURI() const {
    return m_navigator->getPooledName(m_brenicDocument.getNamespaceURIView());
}

const OvrinDOMString& BrenicDocumentBridge::getPrefix() const {
    return m_navigator->getPooledName(m_brenicDocument.getPrefixView());
}

const OvrinDOMString& BrenicDocumentBridge::getLocalName() const {
    return m_navigator->getPooledName(m_brenicDocument.getLocalNameView());
}

void BrenicDocumentBridge::setPrefix(const OvrinDOMString& prefix) {
    BrenicBridgeHelper::setPrefix(m_brenicDocument, prefix);
}

bool BrenicDocumentBridge::isIndexed() const {
    return m_indexValid;
}

unsigned long BrenicDocumentBridge::getIndex() const {
    return m_navigator->getIndex();
}

// ---------------------------------------------------------------------------
// Lookups

OvrinDocumentType* BrenicDocumentBridge::getDoctype() const {
    const DOM_DocumentType doctype = m_brenicDocument.getDoctype();
    if (doctype.isNull()) {
        return nullptr;
    }
    return static_cast<BrenicDocumentTypeBridge*>(mapNode(doctype));
}

OvrinDOMImplementation* BrenicDocumentBridge::getImplementation() const {
    return m_domImplementation;
}

OvrinElement* BrenicDocumentBridge::getDocumentElement() const {
    if (!m_mappingMode) {
        return m_documentElement;
    }
    return mapNode(m_brenicDocument.getDocumentElement());
}

OvrinElement* BrenicDocumentBridge::getElementById(const OvrinDOMString& elementId) const {
    const DOM_Element element = m_brenicDocument.getElementById(terminated(elementId));
    return element.isNull() ? nullptr : mapNode(element);
}

unsigned long BrenicDocumentBridge::getNumber() const {
    return m_number;
}

// ---------------------------------------------------------------------------
// Factories: the Brenic node, then its bridge (in build mode with explicit
// links, its subtree and its attributes, so that navigation of a built
// document still only reads).

OvrinElement* BrenicDocumentBridge::createElement(const OvrinDOMString& tagName) {
    try {
        return static_cast<BrenicElementBridge*>(
            bridgeNewNode(m_brenicDocument.createElement(tagName.c_str())));
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

OvrinDocumentFragment* BrenicDocumentBridge::createDocumentFragment() {
    try {
        return static_cast<BrenicDocumentFragmentBridge*>(
            bridgeNewNode(m_brenicDocument.createDocumentFragment()));
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

OvrinText* BrenicDocumentBridge::createTextNode(const OvrinDOMString& data) {
    try {
        return static_cast<BrenicTextBridge*>(
            bridgeNewNode(m_brenicDocument.createTextNode(terminated(data))));
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

OvrinComment* BrenicDocumentBridge::createComment(const OvrinDOMString& data) {
    try {
        return static_cast<BrenicCommentBridge*>(
            bridgeNewNode(m_brenicDocument.createComment(terminated(data))));
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

OvrinCDATASection* BrenicDocumentBridge::createCDATASection(const OvrinDOMString& data) {
    try {
        return static_cast<BrenicCDATASectionBridge*>(
            bridgeNewNode(m_brenicDocument.createCDATASection(terminated(data))));
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

OvrinProcessingInstruction* BrenicDocumentBridge::createProcessingInstruction(
    const OvrinDOMString& target, const OvrinDOMString& data) {
    try {
        return static_cast<BrenicProcessingInstructionBridge*>(bridgeNewNode(
            m_brenicDocument.createProcessingInstruction(terminated(target), terminated(data))));
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

OvrinAttr* BrenicDocumentBridge::createAttribute(const OvrinDOMString& name) {
    try {
        return static_cast<BrenicAttrBridge*>(
            bridgeNewNode(m_brenicDocument.createAttribute(terminated(name))));
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

OvrinEntityReference* BrenicDocumentBridge::createEntityReference(const OvrinDOMString& name) {
    try {
        return static_cast<BrenicEntityReferenceBridge*>(
            bridgeNewNode(m_brenicDocument.createEntityReference(terminated(name))));
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

OvrinNode* BrenicDocumentBridge::importNode(OvrinNode* /*importedNode*/, bool /*deep*/) {
    throw BrenicDOMException(OvrinDOMException::NOT_SUPPORTED_ERR);
}

OvrinElement* BrenicDocumentBridge::createElementNS(const OvrinDOMString& namespaceURI,
                                                    const OvrinDOMString& qualifiedName) {
    try {
        return static_cast<BrenicElementBridge*>(bridgeNewNode(
            m_brenicDocument.createElementNS(terminated(namespaceURI), terminated(qualifiedName))));
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

OvrinAttr* BrenicDocumentBridge::createAttributeNS(const OvrinDOMString& namespaceURI,
                                                   const OvrinDOMString& qualifiedName) {
    try {
        return static_cast<BrenicAttrBridge*>(bridgeNewNode(m_brenicDocument.createAttributeNS(
            terminated(namespaceURI), terminated(qualifiedName))));
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}
