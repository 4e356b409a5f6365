import { Suspense } from 'react';
import { LoadFailureBoundary } from '../failure/LoadFailureBoundary';
import { useUIStore } from '../stores/uiStore';
import { LAZY_MODALS, isLazyModalName } from './lazyModules';

/** Shows the on-demand dialog named by the UI store's active modal. */
export function ModalHost() {
  const activeModal = useUIStore((state) => state.activeModal);
  const closeModal = useUIStore((state) => state.closeModal);
  if (!isLazyModalName(activeModal)) return null;
  const Modal = LAZY_MODALS[activeModal];
  return (
    <LoadFailureBoundary key={activeModal} allowIgnore onIgnore={closeModal}>
      <Suspense fallback={null}>
        <Modal />
      </Suspense>
    </LoadFailureBoundary>
  );
}
