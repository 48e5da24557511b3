import { useMemo } from 'react';
import { pageReviewDeps, ReviewScreen } from '../../features/learning';

export function ReviewPage() {
  const deps = useMemo(pageReviewDeps, []);
  return <ReviewScreen deps={deps} />;
}
