/*
 * Ties a pthread mutex to the object's lifetime: created in the constructor, destroyed in the
 * destructor.
 */
#include "core/util/MyMutex.h"

MyMutex::MyMutex() { pthread_mutex_init(&m_mutex, nullptr); }

MyMutex::~MyMutex() { pthread_mutex_destroy(&m_mutex); }

void MyMutex::Lock() const { pthread_mutex_lock(&m_mutex); }

void MyMutex::Unlock() const { pthread_mutex_unlock(&m_mutex); }
