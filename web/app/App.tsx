import { BrowserRouter, Navigate, Route, Routes } from 'react-router';
import { LibraryPage } from './library/LibraryPage';
import { AppServiceProvider } from './providers/AppServiceProvider';

export function App() {
  return (
    <AppServiceProvider>
      <BrowserRouter>
        <Routes>
          <Route path="/" element={<Navigate to="/library" replace />} />
          <Route path="/library" element={<LibraryPage />} />
          <Route path="*" element={<LibraryPage />} />
        </Routes>
      </BrowserRouter>
    </AppServiceProvider>
  );
}
