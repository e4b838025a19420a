// OvrinXSLTRestore: puts a value back when the scope ends, however it ends.
#pragma once

template <class T>
class OvrinXSLTRestore {
public:
    explicit OvrinXSLTRestore(T& slot) : m_slot(slot), m_saved(slot) {}
    ~OvrinXSLTRestore() { m_slot = m_saved; }
    OvrinXSLTRestore(const OvrinXSLTRestore&) = delete;
    OvrinXSLTRestore& operator=(const OvrinXSLTRestore&) = delete;

private:
    T& m_slot;
    T m_saved;
};
