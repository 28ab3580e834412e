/*
 * Wraps a shared vector of pending requests; setter and getters pass the pointer, not the
 * elements.
 */
#include "QVTemplate/storage/model/popup/CFbRequestDataList.h"

namespace QVTemplate { namespace storage {

// Starts with an empty vector, so the getters give a usable list before any setter call.
CFbRequestDataList::CFbRequestDataList() : m_spFbRequestDataList(new CFbRequestDataVector) {}

CFbRequestDataList::~CFbRequestDataList() = default;

void CFbRequestDataList::SetFbRequestDataList(const CFbRequestDataVectorPtr& list) { m_spFbRequestDataList = list; }

CFbRequestDataVectorPtr CFbRequestDataList::GetFbRequestDataList() const { return m_spFbRequestDataList; }

CFbRequestDataVectorPtr CFbRequestDataList::GetFbRequestDataList() { return m_spFbRequestDataList; }

}} // namespace QVTemplate::storage
